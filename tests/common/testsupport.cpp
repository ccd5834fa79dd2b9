#include "testsupport.h"

#include <QCoreApplication>
#include <QFile>

namespace vorntest {

void setProgramIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrane"));
    QCoreApplication::setApplicationName(QStringLiteral("VornFilesPrinter"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.9"));
}

bool writeFile(const QString& a_sPath, const QByteArray& a_oContent)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return oFile.write(a_oContent) == a_oContent.size();
}

QByteArray readFile(const QString& a_sPath)
{
    QFile oFile(a_sPath);
    if (!oFile.open(QIODevice::ReadOnly))
        return QByteArray();
    return oFile.readAll();
}

} // namespace vorntest
