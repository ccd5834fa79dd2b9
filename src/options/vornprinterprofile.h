#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace kestrane {

class VornEnlistmentContact;

// One sending profile kept on the service: its rights and its own recipients.
class VornPrinterProfile : public QObject
{
    Q_OBJECT

public:
    VornPrinterProfile(const QString& a_sName, int a_nId, QObject* a_pParent = nullptr);
    ~VornPrinterProfile() override;

    QString m_sName;
    int m_nId;
    bool m_bDownloadable = true;
    bool m_bPrintable = true;
    QList<VornEnlistmentContact*> m_lContacts; // owned
};

} // namespace kestrane
