#include "vorntranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kestrane {

namespace {

void installOne(const QString& a_sName, const QString& a_sFolder, QObject* a_pOwner)
{
    auto* pTranslator = new QTranslator(a_pOwner);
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

} // namespace kestrane
