// A declaration whose answer may be lost on its way back: a proxy or a load
// balancer may close the connection after the service has acted, or answer in
// its place (a gateway's page, an answer whose signature fails). Once the
// declaration's body has left, its outcome is known only from the service's
// own answer or by asking the service, never guessed; until then the outcome
// is unknown (m_bDeclarationUncertain), and quitting keeps what a later run
// needs to ask.
//
//   [outcome unknown] --check--> held: Declared | not held: declare | no answer: Unknown
//   [over a stored document] the document read again (storedDocumentAsSeen)
//           --as the user last saw it--> declare
//           --changed meanwhile, or the read failed--> Refused, nothing declared
//   declare (VornCallOutcome, the service's own answer read by its own
//   status whatever the HTTP status that carried it)
//           --taken--> Declared
//           --refused (in the service's words, or before the body left)--> Refused
//           --unknown, stopped by quitting--> Unknown
//           --unknown: answer lost or not the service's (a gateway's page,
//             whatever its HTTP status)--> check --held--> Declared
//                                  --not held--> Refused (the transport's text)
//                                  --no answer--> Unknown (outcome unknown)
#include "vorncontroller.h"

#include "protection/vorndocumentstate.h"
#include "recipients/vornenlistmentcontact.h"
#include "protection/vornprinterconverter.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_declarationcheck.h"
#include "webservice/vornservices_documentoptions.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kestrane {

QString VornController::ownerWrappedKey() const
{
    const VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_oDocument.lContacts);
    return pOwner ? pOwner->m_sAesKey : QString();
}

VornDeclarationBody VornController::declarationBody(const VornDocumentDraft& a_oDocument,
                                                    const VornServices_UpdateDocument::sContent* a_pContent)
{
    VornDeclarationBody b;
    b.nSecurityMode = a_oDocument.nSecurityMode;
    // A document that keeps the password mode it already has on the service
    // keeps its content-password material there too, unless its content is
    // new: the material stored for the previous version opens only that
    // version's keys.
    b.bContentPassword = (a_oDocument.nSecurityMode == 1 || a_oDocument.nSecurityMode == 2)
                         && (a_oDocument.nSecurityMode != a_oDocument.nStoredSecurityMode || a_pContent);
    b.fContentPassword = [this](QStringList& a_lStrings) { return cryptPassword(a_lStrings); };
    b.sContentName = a_oDocument.sContentName;
    b.sTitle = a_oDocument.sTitle;
    b.sMailNote = a_oDocument.sMailNote;
    b.sDescription = a_oDocument.sDescription;
    b.sVersion = a_pContent ? VornPrinterConverter::nextVersion(a_oDocument.sVersion) : a_oDocument.sVersion;
    b.lTags = a_oDocument.lTags;
    b.bDownloadable = a_oDocument.bDownloadable;
    b.bPrintable = a_oDocument.bPrintable;
    b.bTrackData = a_oDocument.bTrackData;
    b.bForbidReading = a_oDocument.bForbidReading;
    b.bSaveLocal = a_oDocument.bSaveLocal;
    b.bSendMail = a_oDocument.bSendMail;
    b.oPeriodStart = a_oDocument.oPeriodStart;
    b.oPeriodEnd = a_oDocument.oPeriodEnd;
    b.lContacts = a_oDocument.lContacts;
    b.sHmac = a_pContent ? a_pContent->sHmac : a_oDocument.sHmac;
    return b;
}

void VornController::setDeclarationUncertain(bool a_bUncertain)
{
    if (m_bDeclarationUncertain.exchange(a_bUncertain) != a_bUncertain)
        emit declarationUncertaintyChanged();
}

VornController::DeclarationOutcome
VornController::declareOnce(const std::function<VornCallOutcome(const VornDocumentDraft&)>& a_fDeclare,
                            const std::function<void(const QString&)>& a_fReport, const QString& a_sMayHaveText,
                            VornDocumentState* a_pUnsure)
{
    using Check = VornServices_DeclarationCheck;
    const auto ask = [this](const QString& a_sOwnerKey) {
        return Check::callService(account(), m_oDocument.sContentName, a_sOwnerKey);
    };
    const auto known = [this](DeclarationOutcome a_eOutcome) {
        setDeclarationUncertain(false);
        return a_eOutcome;
    };
    const auto unknown = [&] {
        setDeclarationUncertain(true);
        // Nobody is left to read it once the session closes.
        if (!VornServices_Base::closing())
            a_fReport(a_sMayHaveText);
        return DeclarationOutcome::Unknown;
    };

    if (m_bDeclarationUncertain) {
        switch (ask(m_sUncertainOwnerKey)) {
        case Check::Result::Declared:
            return known(DeclarationOutcome::Declared);
        case Check::Result::NotDeclared:
            setDeclarationUncertain(false);
            break;
        case Check::Result::Unknown:
            return unknown();
        }
    }

    // Over a stored document, nothing is declared over a change the user has
    // not seen.
    if (!m_oDocument.oStoredState.isEmpty()) {
        VornDocumentState oNoUnsure;
        if (!storedDocumentAsSeen(a_pUnsure ? *a_pUnsure : oNoUnsure, a_fReport))
            return DeclarationOutcome::Refused;
    }

    const QString sOwnerKey = ownerWrappedKey();
    m_sUncertainOwnerKey = sOwnerKey;
    // The declaration's body leaving makes the outcome unknown
    // (declarationBodyLeft) until the service's own answer says otherwise.
    const VornCallOutcome oOutcome = a_fDeclare(m_oDocument);
    switch (oOutcome.kind()) {
    case VornCallOutcome::Kind::Taken:
        return known(DeclarationOutcome::Declared);
    case VornCallOutcome::Kind::Refused:
        // Told by the declaration, in the service's words.
        return known(DeclarationOutcome::Refused);
    case VornCallOutcome::Kind::Unknown:
        // Stopped by quitting once its body had left: the service may hold
        // it, and nobody is left to ask.
        if (VornServices_Base::closing())
            return unknown();
        break;
    }

    switch (ask(sOwnerKey)) {
    case Check::Result::Declared:
        return known(DeclarationOutcome::Declared);
    case Check::Result::NotDeclared:
        a_fReport(oOutcome.text());
        return known(DeclarationOutcome::Refused);
    case Check::Result::Unknown:
        break;
    }
    return unknown();
}

bool VornController::storedDocumentAsSeen(VornDocumentState& a_rUnsure,
                                          const std::function<void(const QString&)>& a_fReport)
{
    VornDocumentState& rSeen = m_oDocument.oStoredState;
    rapidjson::Document oAnswer;
    QString sError;
    const VornCallOutcome oOutcome = VornServices_DocumentOptions::fetch(account(), m_oDocument.sContentName, oAnswer, sError);
    if (!oOutcome.isTaken()) {
        // Nobody is left to read it once the session closes.
        if (VornServices_Base::closing())
            return false;
        if (oOutcome.isUnknown())
            a_fReport(VornServices_Base::lostAnswerReport(
                tr("Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant chaque mise à jour, et "
                   "sa réponse n'est pas parvenue. Vous pouvez réessayer."),
                oOutcome.text()));
        else
            a_fReport(tr("Rien n'a été envoyé : le document n'a pas pu être relu sur le serveur VornFiles avant la "
                         "mise à jour. %1")
                          .arg(sError));
        return false;
    }
    const VornDocumentState oHeld = VornDocumentState::fromAnswer(oAnswer);
    if (oHeld.sameAs(rSeen))
        return true;
    // This run's own declaration, whose outcome was not known: held.
    if (!a_rUnsure.isEmpty() && oHeld.sameAs(a_rUnsure)) {
        rSeen = a_rUnsure;
        a_rUnsure = VornDocumentState();
        return true;
    }
    // Another's change: told, and seen from now on. Whatever this run sent
    // before lies under it or was never taken (declareOnce asked first):
    // what the service holds is what the user goes on from.
    const QStringList lChanges = rSeen.changesTo(oHeld);
    rSeen = oHeld;
    a_rUnsure = VornDocumentState();
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    oAnswer.Accept(oWriter);
    emit documentChangedElsewhere(QByteArray(oBuffer.GetString(), static_cast<int>(oBuffer.GetSize())), lChanges);
    return false;
}

} // namespace kestrane
