// A declaration whose answer may be lost on its way back: a proxy or a load
// balancer may close the connection after the service has acted, or answer in
// its place (a gateway's page, an answer whose signature fails). Once the
// declaration's body has left, its outcome is known only by asking the
// service, never guessed; until then the outcome is unknown
// (m_bDeclarationUncertain), and quitting keeps what a later run needs to
// ask. Even the service's own signed success is asked about: the service
// signs the text of its answers, not the request each answers, so an earlier
// "taken" could be given in its place.
//
//   [outcome unknown] --check--> Received: Declared | NotReceived: declare
//           | Other: (MANAGE) the document read again and shown, else Unknown
//           | NoAnswer: Unknown
//   [over a stored document] the document read again (storedDocumentAsSeen)
//           --as the user last saw it--> declare
//           --changed meanwhile, or the read failed--> Refused, nothing declared
//   declare (VornCallOutcome, the service's own answer read by its own
//   status whatever the HTTP status that carried it)
//           --refused (in the service's words, or before the body left)--> Refused
//           --unknown, stopped by quitting--> Unknown
//           --taken, or unknown: answer lost or not the service's (a gateway's
//             page, whatever its HTTP status)--> check (VornServices_DeclarationCheck)
//                  --Received--> Declared
//                  --NotReceived--> Refused (the transport's text, or that the
//                                   success was not the service's word about it)
//                  --Other--> as above
//                  --NoAnswer--> Unknown (outcome unknown)
#include "vorncontroller.h"

#include "protection/vorndocumentstate.h"
#include "recipients/vornenlistmentcontact.h"
#include "protection/vornprinterconverter.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_declarationcheck.h"
#include "webservice/vornservices_documentoptions.h"
#include "webservice/ksjsonanswer.h"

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
                            Content a_eContent, VornDocumentState* a_pUnsure)
{
    using Check = VornServices_DeclarationCheck;
    const auto known = [this](DeclarationOutcome a_eOutcome) {
        setDeclarationUncertain(false);
        return a_eOutcome;
    };
    const auto unknown = [&](const QString& a_sText) {
        setDeclarationUncertain(true);
        // Nobody is left to read it once the session closes.
        if (!VornServices_Base::closing())
            a_fReport(a_sText);
        return DeclarationOutcome::Unknown;
    };
    // The service holds a later declaration of the document that is neither
    // this one nor what this run read before it: MANAGE reads the document
    // again and shows it; elsewhere the outcome stays unknown, and asking
    // again may tell once nothing moves.
    const auto other = [&] {
        if (a_pUnsure && !a_pUnsure->isEmpty())
            return laterThanUnsure(*a_pUnsure, a_fReport);
        return unknown(laterStateText());
    };

    if (m_bDeclarationUncertain) {
        switch (Check::callService(account(), m_oUncertain)) {
        case Check::Result::Received:
            return known(DeclarationOutcome::Declared);
        case Check::Result::NotReceived:
            // Sent again on the user's word (this retry), over the document
            // read again.
            setDeclarationUncertain(false);
            break;
        case Check::Result::Other:
            return other();
        case Check::Result::NoAnswer:
            return unknown(a_sMayHaveText);
        }
    }

    // Over a stored document, nothing is declared over a change the user has
    // not seen.
    if (!m_oDocument.oStoredState.isEmpty()) {
        VornDocumentState oNoUnsure;
        if (!storedDocumentAsSeen(a_pUnsure ? *a_pUnsure : oNoUnsure, a_fReport))
            return DeclarationOutcome::Refused;
    }

    m_oUncertain = Check::Declared{m_oDocument.sContentName, ownerWrappedKey(), a_eContent == Content::New,
                                   m_oDocument.sStoredOwnerKey};
    // The declaration's body leaving makes the outcome unknown
    // (declarationBodyLeft) until the service's own read says otherwise.
    const VornCallOutcome oOutcome = a_fDeclare(m_oDocument);
    switch (oOutcome.kind()) {
    case VornCallOutcome::Kind::Taken:
        // Taken only once the service's own read of the document shows it:
        // another answer of the service's could have been given in its
        // place.
        break;
    case VornCallOutcome::Kind::Refused:
        // Told by the declaration, in the service's words.
        return known(DeclarationOutcome::Refused);
    case VornCallOutcome::Kind::Unknown:
        // Stopped by quitting once its body had left: the service may hold
        // it, and nobody is left to ask.
        if (VornServices_Base::closing())
            return unknown(a_sMayHaveText);
        break;
    }

    switch (Check::callService(account(), m_oUncertain)) {
    case Check::Result::Received:
        return known(DeclarationOutcome::Declared);
    case Check::Result::NotReceived:
        if (a_pUnsure)
            *a_pUnsure = VornDocumentState();
        a_fReport(oOutcome.isTaken() ? notHeldAfterAllText() : oOutcome.text());
        return known(DeclarationOutcome::Refused);
    case Check::Result::Other:
        return other();
    case Check::Result::NoAnswer:
        break;
    }
    return unknown(a_sMayHaveText);
}

QString VornController::notHeldAfterAllText()
{
    return tr("Rien n'a été reçu : une réponse a dit votre envoi reçu, mais le serveur VornFiles ne le détient pas. "
              "Cette réponse n'était pas la sienne à cet envoi. Vous pouvez réessayer.");
}

QString VornController::laterStateText()
{
    return tr("Le serveur VornFiles a répondu, mais le document qu'il détient a été modifié depuis, dans une autre "
              "fenêtre ou sur un autre ordinateur : on ne peut pas savoir si votre envoi a été reçu avant ce "
              "changement. Un nouvel essai l'interroge de nouveau, sans rien envoyer une seconde fois.");
}

VornController::DeclarationOutcome VornController::laterThanUnsure(VornDocumentState& a_rUnsure,
                                                                   const std::function<void(const QString&)>& a_fReport)
{
    rapidjson::Document oAnswer;
    QString sError;
    const VornCallOutcome oOutcome = VornServices_DocumentOptions::fetch(account(), m_oDocument.sContentName, oAnswer, sError);
    if (!oOutcome.isTaken()) {
        setDeclarationUncertain(true);
        if (!VornServices_Base::closing())
            a_fReport(readFailedText(oOutcome, sError));
        return DeclarationOutcome::Unknown;
    }
    const VornDocumentState oHeld = VornDocumentState::fromAnswer(oAnswer);
    m_oDocument.sStoredOwnerKey = KSJsonAnswer::string(oAnswer, "aeskey");
    setDeclarationUncertain(false);
    // What this run's update would make is there: done, whoever declared it.
    if (oHeld.sameAs(a_rUnsure)) {
        m_oDocument.oStoredState = a_rUnsure;
        a_rUnsure = VornDocumentState();
        return DeclarationOutcome::Declared;
    }
    tellChangedOverUnsure(oAnswer, oHeld, a_rUnsure);
    return DeclarationOutcome::Refused;
}

void VornController::tellChangedOverUnsure(const rapidjson::Document& a_oAnswer, const VornDocumentState& a_oHeld,
                                           VornDocumentState& a_rUnsure)
{
    // Told against what this run's own update would have made: whether the
    // service took it before the other change cannot be known, and its own
    // changes are no one else's.
    const QStringList lChanges = a_rUnsure.changesTo(a_oHeld);
    m_oDocument.oStoredState = a_oHeld;
    a_rUnsure = VornDocumentState();
    emit documentChangedOverUnsure(answerText(a_oAnswer), lChanges);
}

QByteArray VornController::answerText(const rapidjson::Document& a_oAnswer)
{
    rapidjson::StringBuffer oBuffer;
    rapidjson::Writer<rapidjson::StringBuffer> oWriter(oBuffer);
    a_oAnswer.Accept(oWriter);
    return QByteArray(oBuffer.GetString(), static_cast<int>(oBuffer.GetSize()));
}

QString VornController::readFailedText(const VornCallOutcome& a_oOutcome, const QString& a_sError)
{
    if (a_oOutcome.isUnknown())
        return VornServices_Base::lostAnswerReport(
            tr("Rien n'a été envoyé : le document est relu sur le serveur VornFiles avant chaque mise à jour, et "
               "sa réponse n'est pas parvenue. Vous pouvez réessayer."),
            a_oOutcome.text());
    return tr("Rien n'a été envoyé : le document n'a pas pu être relu sur le serveur VornFiles avant la "
              "mise à jour. %1")
        .arg(a_sError);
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
        if (!VornServices_Base::closing())
            a_fReport(readFailedText(oOutcome, sError));
        return false;
    }
    const VornDocumentState oHeld = VornDocumentState::fromAnswer(oAnswer);
    // What the declaration is made over: what it names on the service.
    m_oDocument.sStoredOwnerKey = KSJsonAnswer::string(oAnswer, "aeskey");
    if (oHeld.sameAs(rSeen)) {
        // This run's earlier update, if any, is not there.
        a_rUnsure = VornDocumentState();
        return true;
    }
    // This run's own declaration, whose outcome was not known: held.
    if (!a_rUnsure.isEmpty() && oHeld.sameAs(a_rUnsure)) {
        rSeen = a_rUnsure;
        a_rUnsure = VornDocumentState();
        return true;
    }
    // Over this run's own update of unknown outcome: told against it.
    if (!a_rUnsure.isEmpty()) {
        tellChangedOverUnsure(oAnswer, oHeld, a_rUnsure);
        return false;
    }
    // Another's change: told, and seen from now on. Whatever this run sent
    // before lies under it or was never taken (declareOnce asked first):
    // what the service holds is what the user goes on from.
    const QStringList lChanges = rSeen.changesTo(oHeld);
    rSeen = oHeld;
    emit documentChangedElsewhere(answerText(oAnswer), lChanges);
    return false;
}

} // namespace kestrane
