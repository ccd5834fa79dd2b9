#include "vornservices_saveprofile.h"

#include "core/vornaccount.h"
#include "core/vornprinterconfiguration.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/kswebserviceutilities.h"

#include <QCoreApplication>

namespace kestrane {

namespace {

// A member name as the comparison reads it: in any case, and for the
// printed mentions "TextAlign" as the "Align" that this program writes.
QString memberName(const rapidjson::Value& a_oName, bool a_bPrintText)
{
    const QString sName = KSJsonAnswer::text(a_oName).toCaseFolded();
    return a_bPrintText && sName == QLatin1String("textalign") ? QStringLiteral("align") : sName;
}

bool sameJson(const rapidjson::Value& a_oSent, const rapidjson::Value& a_oHeld, bool a_bPrintText)
{
    if (a_oSent.IsObject() && a_oHeld.IsObject()) {
        if (a_oSent.MemberCount() != a_oHeld.MemberCount())
            return false;
        for (const auto& oSent : a_oSent.GetObject()) {
            const QString sName = memberName(oSent.name, a_bPrintText);
            bool bFound = false;
            for (const auto& oHeld : a_oHeld.GetObject()) {
                if (memberName(oHeld.name, a_bPrintText) != sName)
                    continue;
                if (!sameJson(oSent.value, oHeld.value, false))
                    return false;
                bFound = true;
                break;
            }
            if (!bFound)
                return false;
        }
        return true;
    }
    if (a_oSent.IsArray() && a_oHeld.IsArray()) {
        if (a_oSent.Size() != a_oHeld.Size())
            return false;
        for (rapidjson::SizeType i = 0; i < a_oSent.Size(); ++i) {
            if (!sameJson(a_oSent[i], a_oHeld[i], false))
                return false;
        }
        return true;
    }
    if (a_oSent.IsObject() || a_oHeld.IsObject() || a_oSent.IsArray() || a_oHeld.IsArray())
        return false;
    return a_oSent == a_oHeld;
}

// "/printer/configuration/<login hex>" read for the user's profiles as the
// service now holds them.
class ProfileListLookup : public VornServices_Base
{
public:
    explicit ProfileListLookup(VornAccount& a_oAccount)
        : VornServices_Base(a_oAccount, QStringLiteral("/printer/configuration/") + hexText(a_oAccount.sLogin))
    {
        m_sSignString = hexText(a_oAccount.sLogin);
    }

    // The answer held a list of profiles.
    bool m_bListed = false;
    QMap<QString, QPair<int, QString>> m_mProfiles;

    // The id of the profile of that name (-1 when there is none).
    int idOf(const QString& a_sName) const { return m_mProfiles.value(a_sName, qMakePair(-1, QString())).first; }

protected:
    int setPostParams(KSWebServiceUtilities&) override { return 0; }
    // Its callers read the outcome.
    void emitError(QString) override {}
    int treatResponse(rapidjson::Document& a_oAnswer) override
    {
        const rapidjson::Value* pConfiguration = KSJsonAnswer::member(a_oAnswer, "configuration");
        const rapidjson::Value* pProfiles = pConfiguration ? KSJsonAnswer::member(*pConfiguration, "Profiles") : nullptr;
        m_bListed = pProfiles && pProfiles->IsArray();
        if (m_bListed)
            m_mProfiles = VornPrinterConfiguration::readProfiles(*pProfiles);
        return 0;
    }
};

// Once a save whose answer was lost is found held, the profile lists of this
// run offer it (the one of the sign-in lacks it): the list is read again for
// the caller, which takes it before the save is said to be done. A list that
// cannot be read leaves the one in hand; the save is done all the same.
void readProfileList(VornAccount& a_oAccount, VornServices_SaveProfile::Outcome& a_rOutcome)
{
    ProfileListLookup oLookup(a_oAccount);
    if (oLookup.callServiceImpl() != 0 || !oLookup.m_bListed)
        return;
    a_rOutcome.bListed = true;
    a_rOutcome.mProfiles = oLookup.m_mProfiles;
}

// "/printer/profile" read to compare the profile held with what a save sent.
class HeldProfile : public VornServices_Base
{
public:
    HeldProfile(VornAccount& a_oAccount, QString a_sName, int a_nId, const QMap<QString, QString>& a_mSent)
        : VornServices_Base(a_oAccount, QStringLiteral("/printer/profile"))
        , m_sName(std::move(a_sName))
        , m_nId(a_nId)
        , m_mSent(a_mSent)
    {
    }

    bool m_bAsSent = false;

protected:
    int setPostParams(KSWebServiceUtilities& a_oRequest) override
    {
        a_oRequest.addPostParam(QStringLiteral("profilename"), m_sName);
        a_oRequest.addPostParam(QStringLiteral("profileid"), QString::number(m_nId));
        return 0;
    }
    // Its caller reads the outcome.
    void emitError(QString) override {}
    int treatResponse(rapidjson::Document& a_oAnswer) override
    {
        m_bAsSent = VornServices_SaveProfile::holdsWhatWasSent(a_oAnswer, m_mSent);
        return 0;
    }

private:
    QString m_sName;
    int m_nId;
    const QMap<QString, QString>& m_mSent;
};

} // namespace

VornServices_SaveProfile::Outcome VornServices_SaveProfile::callService(VornAccount& a_oAccount,
                                                                       QMap<QString, QString> a_mOptions,
                                                                       QString a_sProfileName, bool a_bOverwrite,
                                                                       Unsure& a_rUnsure, const Report& a_fReport)
{
    Outcome oResult;
    VornServices_SaveProfile oCall(a_oAccount, QStringLiteral("/printer/saveprofile"), std::move(a_mOptions),
                                   std::move(a_sProfileName), a_bOverwrite, a_rUnsure, a_fReport);
    const VornCallOutcome oOutcome = oCall.call();
    if (oOutcome.isUnknown()) {
        a_rUnsure.bUnsure = true;
        a_rUnsure.sName = oCall.m_sProfileName;
        a_rUnsure.mSent = oCall.m_mSent;
        // Nobody is left to read it once the session closes.
        if (!closing())
            report(a_fReport, lostAnswerReport(mayHaveSavedText(), oOutcome.text()));
        return oResult;
    }
    if (oCall.m_bAskWhatIsHeld) {
        QString sError;
        const Held eHeld = oCall.heldAsSent(sError);
        if (eHeld == Held::Unknown) {
            // Nobody is left to read it once the session closes.
            if (!closing())
                report(a_fReport, lostAnswerReport(mayHaveSavedText(), sError));
            return oResult;
        }
        // The service's own word (the profile deleted meanwhile) is told as
        // it stands; the next save asks again.
        if (eHeld == Held::Refused) {
            if (!closing())
                report(a_fReport, sError);
            return oResult;
        }
        a_rUnsure = Unsure();
        if (eHeld == Held::No) {
            oResult.eEnd = End::NameTaken;
            return oResult;
        }
        oCall.m_bSaved = true;
    }
    if (oCall.m_bSaved && !oCall.m_bAskWhatIsHeld) {
        // The service signs the text of its answers, not the request each
        // answers: an earlier "saved" could stand in for this one. The save
        // counts once the service's own list holds the profile (replacing
        // one, as sent); otherwise it is told as a lost answer is.
        QString sError;
        if (oCall.confirmSaved(oResult, sError) != Held::Yes) {
            a_rUnsure.bUnsure = true;
            a_rUnsure.sName = oCall.m_sProfileName;
            a_rUnsure.mSent = oCall.m_mSent;
            oResult = Outcome();
            if (!closing())
                report(a_fReport, lostAnswerReport(mayHaveSavedText(), sError));
            return oResult;
        }
        oResult.eEnd = End::Saved;
        return oResult;
    }
    if (oCall.m_bSaved) {
        readProfileList(a_oAccount, oResult);
        oResult.eEnd = End::Saved;
        return oResult;
    }
    if (oCall.m_bNameTaken) {
        oResult.eEnd = End::NameTaken;
        return oResult;
    }
    if (!oOutcome.isTaken() && !oCall.handled())
        oCall.report(oOutcome);
    return oResult;
}

VornServices_SaveProfile::VornServices_SaveProfile(VornAccount& a_oAccount, QString a_sPath,
                                                   QMap<QString, QString> a_mOptions, QString a_sProfileName,
                                                   bool a_bOverwrite, Unsure& a_rUnsure, Report a_fReport)
    : VornServices_Base(a_oAccount, std::move(a_sPath)), m_sProfileName(std::move(a_sProfileName)),
      m_bOverwrite(a_bOverwrite), m_mOptions(std::move(a_mOptions)), m_rUnsure(a_rUnsure),
      m_fReport(std::move(a_fReport))
{
}

QString VornServices_SaveProfile::mayHaveSavedText()
{
    return QCoreApplication::translate("VornServices_SaveProfile",
                                       "Le profil a peut-être été enregistré : la réponse du serveur VornFiles n'est "
                                       "pas parvenue. Un nouvel enregistrement du même profil vérifie d'abord s'il "
                                       "l'a été.");
}

bool VornServices_SaveProfile::holdsWhatWasSent(const rapidjson::Value& a_oAnswer,
                                                const QMap<QString, QString>& a_mSent)
{
    static const char* const s_aMembers[] = {"candownload", "canprint",         "enlistmentusers", "watermark",
                                             "printtext",   "screenshothinder", "watermarkimage"};
    QStringList lNames = a_mSent.keys();
    for (const char* sMember : s_aMembers) {
        if (!lNames.contains(QLatin1String(sMember)))
            lNames << QLatin1String(sMember);
    }
    for (const QString& sName : qAsConst(lNames)) {
        const QByteArray oName = sName.toUtf8();
        const rapidjson::Value* pHeld = KSJsonAnswer::member(a_oAnswer, oName.constData());
        if (!a_mSent.contains(sName) || !pHeld) {
            if (a_mSent.contains(sName) || pHeld)
                return false;
            continue;
        }
        const QString sSent = a_mSent.value(sName);
        if (pHeld->IsBool()) {
            if (sSent != (pHeld->GetBool() ? QLatin1String("true") : QLatin1String("false")))
                return false;
            continue;
        }
        if (!pHeld->IsString())
            return false;
        const QString sHeld = KSJsonAnswer::text(*pHeld);
        rapidjson::Document oSent;
        rapidjson::Document oHeld;
        // Texts that are no JSON (an image) compare as they are.
        if (!KSJsonAnswer::parse(sSent, oSent) || !KSJsonAnswer::parse(sHeld, oHeld)) {
            if (sSent != sHeld)
                return false;
            continue;
        }
        if (!sameJson(oSent, oHeld, sName == QLatin1String("printtext")))
            return false;
    }
    return true;
}

VornServices_SaveProfile::Held VornServices_SaveProfile::heldAsSent(QString& a_rsError)
{
    // A read that was not taken: the service's refusal in its own words, or
    // no answer of the service's, which tells nothing.
    const auto notRead = [&a_rsError](const VornCallOutcome& a_oOutcome) {
        a_rsError = a_oOutcome.text();
        return a_oOutcome.byTheService() ? Held::Refused : Held::Unknown;
    };
    ProfileListLookup oLookup(m_rAccount);
    const VornCallOutcome oListed = oLookup.call();
    if (!oListed.isTaken())
        return notRead(oListed);
    const int nId = oLookup.idOf(m_sProfileName);
    if (nId < 0)
        return Held::No;
    HeldProfile oHeld(m_rAccount, m_sProfileName, nId, m_mSent);
    const VornCallOutcome oRead = oHeld.call();
    if (!oRead.isTaken())
        return notRead(oRead);
    return oHeld.m_bAsSent ? Held::Yes : Held::No;
}

VornServices_SaveProfile::Held VornServices_SaveProfile::confirmSaved(Outcome& a_rOutcome, QString& a_rsError)
{
    ProfileListLookup oLookup(m_rAccount);
    const VornCallOutcome oListed = oLookup.call();
    if (!oListed.isTaken()) {
        a_rsError = oListed.text();
        return Held::Unknown;
    }
    const int nId = oLookup.idOf(m_sProfileName);
    if (!oLookup.m_bListed || nId < 0)
        return Held::No;
    if (m_bOverwrite) {
        // A profile of that name was there before: only its options tell.
        HeldProfile oHeld(m_rAccount, m_sProfileName, nId, m_mSent);
        const VornCallOutcome oRead = oHeld.call();
        if (!oRead.isTaken()) {
            a_rsError = oRead.text();
            return Held::Unknown;
        }
        if (!oHeld.m_bAsSent)
            return Held::No;
    }
    a_rOutcome.bListed = true;
    a_rOutcome.mProfiles = oLookup.m_mProfiles;
    return Held::Yes;
}

int VornServices_SaveProfile::setPostParams(KSWebServiceUtilities& a_oRequest)
{
    m_mSent = m_mOptions;
    a_oRequest.addPostParam(QStringLiteral("profilename"), m_sProfileName);
    a_oRequest.addPostParam(QStringLiteral("profileoverwrite"),
                            m_bOverwrite ? QStringLiteral("true") : QStringLiteral("false"));
    for (auto it = m_mSent.cbegin(); it != m_mSent.cend(); ++it)
        a_oRequest.addPostParam(it.key(), it.value());
    return 0;
}

void VornServices_SaveProfile::emitError(QString a_sMessage)
{
    report(m_fReport, a_sMessage);
}

int VornServices_SaveProfile::treatResponse(rapidjson::Document&)
{
    // The service holds what was sent under that name now.
    if (m_rUnsure.bUnsure && m_rUnsure.sName == m_sProfileName)
        m_rUnsure = Unsure();
    m_bSaved = true;
    return 0;
}

int VornServices_SaveProfile::specialReturnCode(int a_nStatus)
{
    // A profile of that name exists: the dialog asks whether to replace it,
    // unless this is the save whose answer was lost, which may have made it.
    if (a_nStatus != 1)
        return 1;
    if (!m_bOverwrite && m_rUnsure.bUnsure && m_rUnsure.sName == m_sProfileName && m_rUnsure.mSent == m_mSent) {
        m_bAskWhatIsHeld = true;
        return 0;
    }
    m_bNameTaken = true;
    return 0;
}

} // namespace kestrane
