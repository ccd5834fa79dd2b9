// A declaration whose answer may be lost on its way back: a proxy or a load
// balancer may close the connection after the service has acted. The outcome
// is then asked of the service, never guessed.
//
//   [outcome unknown] --check--> held: Declared | not held: declare | no answer: Unknown
//   declare --taken--> Declared
//           --refused--> Refused
//           --answer lost--> check --held--> Declared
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

VornController::DeclarationOutcome VornController::declareOnce(const std::function<int(QString&)>& a_fDeclare,
                                                               const std::function<void(const QString&)>& a_fReport,
                                                               const QString& a_sMayHaveText)
{
    using Check = VornServices_DeclarationCheck;
    const auto ask = [this](const QString& a_sOwnerKey) {
        return Check::callService(this, m_sContentName, a_sOwnerKey);
    };
    const auto unknown = [&] {
        m_bDeclarationUncertain = true;
        // Nobody is left to read it once the session closes.
        if (!VornServices_Base::closing())
            a_fReport(a_sMayHaveText);
        return DeclarationOutcome::Unknown;
    };

    if (m_bDeclarationUncertain) {
        switch (ask(m_sUncertainOwnerKey)) {
        case Check::Result::Declared:
            m_bDeclarationUncertain = false;
            return DeclarationOutcome::Declared;
        case Check::Result::NotDeclared:
            m_bDeclarationUncertain = false;
            break;
        case Check::Result::Unknown:
            return unknown();
        }
    }

    const QString sOwnerKey = ownerWrappedKey();
    QString sLostText;
    const int nResult = a_fDeclare(sLostText);
    if (nResult == 0)
        return DeclarationOutcome::Declared;
    if (nResult != VornServices_Base::kAnswerLost)
        return DeclarationOutcome::Refused;

    m_sUncertainOwnerKey = sOwnerKey;
    switch (ask(sOwnerKey)) {
    case Check::Result::Declared:
        return DeclarationOutcome::Declared;
    case Check::Result::NotDeclared:
        a_fReport(sLostText);
        return DeclarationOutcome::Refused;
    case Check::Result::Unknown:
        break;
    }
    return unknown();
}

} // namespace kestrane
