// A declaration whose answer may be lost on its way back: a proxy or a load
// balancer may close the connection after the service has acted, or answer in
// its place (a gateway's page, an answer whose signature fails). Once the
// declaration's body has left, its outcome is known only from the service's
// own answer or by asking the service, never guessed; until then the outcome
// is unknown (m_bDeclarationUncertain), and quitting keeps what a later run
// needs to ask.
//
//   [outcome unknown] --check--> held: Declared | not held: declare | no answer: Unknown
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

#include "recipients/vornenlistmentcontact.h"
#include "webservice/vornservices_base.h"
#include "webservice/vornservices_declarationcheck.h"

namespace kestrane {

QString VornController::ownerWrappedKey() const
{
    const VornEnlistmentContact* pOwner = VornEnlistmentContact::getOwner(m_lContacts);
    return pOwner ? pOwner->m_sAesKey : QString();
}

void VornController::setDeclarationUncertain(bool a_bUncertain)
{
    if (m_bDeclarationUncertain.exchange(a_bUncertain) != a_bUncertain)
        emit declarationUncertaintyChanged();
}

VornController::DeclarationOutcome VornController::declareOnce(const std::function<VornCallOutcome()>& a_fDeclare,
                                                               const std::function<void(const QString&)>& a_fReport,
                                                               const QString& a_sMayHaveText)
{
    using Check = VornServices_DeclarationCheck;
    const auto ask = [this](const QString& a_sOwnerKey) {
        return Check::callService(this, m_sContentName, a_sOwnerKey);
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

    const QString sOwnerKey = ownerWrappedKey();
    m_sUncertainOwnerKey = sOwnerKey;
    // The declaration's body leaving makes the outcome unknown
    // (declarationBodyLeft) until the service's own answer says otherwise.
    const VornCallOutcome oOutcome = a_fDeclare();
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

} // namespace kestrane
