/*
 * Installs the Qt and program translators for a language, and names a slideshow's four pictures by
 * the caption language taken from a locale name.
 */
#include "vorntranslations.h"

#include "core/vornstartup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kestrane {

namespace {

void installOne(const QString& a_sName, const QString& a_sFolder, QObject* a_pOwner)
{
    auto* pTranslator = new QTranslator(a_pOwner);
    // On a failed load or install, the translator is deleted so it does not linger under a_pOwner;
    // otherwise a_pOwner frees it.
    if (!pTranslator->load(a_sName, a_sFolder) || !QCoreApplication::installTranslator(pTranslator))
        delete pTranslator;
}

} // namespace

void VornTranslations::install(const QString& a_sLanguage, const QString& a_sProgramFolder, QObject* a_pOwner)
{
    // The last one installed is searched first: the program's texts win over
    // Qt's, should both hold the same one.
    installOne(QStringLiteral("qtbase_") + a_sLanguage, QLibraryInfo::location(QLibraryInfo::TranslationsPath),
               a_pOwner);
    installOne(QStringLiteral("vornprinter_") + a_sLanguage, a_sProgramFolder, a_pOwner);
}

QStringList VornTranslations::slideshow(const QString& a_sBase, const QString& a_sLocaleName)
{
    const QString sLanguage = a_sLocaleName.section(QLatin1Char('_'), 0, 0);
    QString sSuffix = QStringLiteral("_EN");
    // "FR" is tested here because languageOf only knows lowercase codes and would turn "FR" into
    // "en".
    if (sLanguage == QLatin1String("fr") || sLanguage == QLatin1String("FR"))
        sSuffix.clear();
    else if (VornStartup::languageOf(a_sLocaleName) == QLatin1String("es"))
        sSuffix = QStringLiteral("_ES");
    QStringList lPictures;
    for (int i = 1; i <= 4; ++i)
        lPictures << QStringLiteral("%1_0%2%3.png").arg(a_sBase).arg(i).arg(sSuffix);
    return lPictures;
}

} // namespace kestrane
