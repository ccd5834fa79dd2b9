#pragma once

#include "protection/sinfofilterproperties.h"
#include "protection/sprinttextproperties.h"
#include "protection/swatermarkproperties.h"

#include <QList>
#include <QObject>
#include <QString>

#include <rapidjson/document.h>

namespace kestrane {

class VornController;
class VornEnlistmentContact;

// One sending profile kept on the service: its rights, its own recipients and,
// for print jobs, its own watermark, printed mentions and overlay.
class VornPrinterProfile : public QObject
{
    Q_OBJECT

public:
    VornPrinterProfile(const QString& a_sName, int a_nId, QObject* a_pParent = nullptr);
    ~VornPrinterProfile() override;

    // The option records come from the profile's texts, read on top of the print
    // controller's current records; without a text the profile takes the current
    // record as it is. Outside print jobs there is no current record: a text
    // gives only its own members, and no text changes nothing. A member of
    // another JSON kind than its record member (a string for a number, a
    // number outside 32 bits, a fraction), or a text that is not a JSON
    // object, leaves the record member as it was.
    void watermark(const char* a_sJson, VornController* a_pController);
    void watermark(VornController* a_pController);
    void watermarkImage(const char* a_sBase64);
    void watermarkImage(VornController* a_pController);
    void printText(const char* a_sJson, VornController* a_pController);
    void printText(VornController* a_pController);
    void infoFilter(const char* a_sJson, VornController* a_pController);
    void infoFilter(VornController* a_pController);
    // Rebuilds the recipients from a JSON array of objects with "username"
    // (string), "id" (32-bit integer) and "canAddRights" (boolean); an element
    // missing one of them, or of another kind, is skipped; a text that is not
    // such an array gives no recipients.
    void enlistmentUsers(const char* a_sJson);
    // Fills the profile from the service's answer (VornServices_Profile).
    // Rights that the answer does not give as booleans are the controller's
    // current ones; option texts that are not strings are the print
    // controller's current records; recipients come only from a string
    // "enlistmentusers".
    void fill(const rapidjson::Value& a_oAnswer, VornController* a_pController);

    QString m_sName;
    int m_nId;
    bool m_bDownloadable = true;
    bool m_bPrintable = true;
    QList<VornEnlistmentContact*> m_lContacts; // owned
    sWatermarkProperties m_oWatermark;
    sPrintTextProperties m_oPrintText;
    sInfoFilterProperties m_oInfoFilter;
};

} // namespace kestrane
