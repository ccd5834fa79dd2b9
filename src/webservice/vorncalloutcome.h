#pragma once

#include <QString>

#include <utility>

namespace kestrane {

// What became of one call to the service, decided once its answer was read,
// whatever HTTP status carried it. The HTTP status line is not signed, the
// body is: a gateway may pass the service's answer on under a status of its
// own (a rate limiter's 429, a firewall's 403), or answer in its place.
//
//   the service's own answer (JSON, its signature verifying when the call
//   checks it, with a "status"):  0 -> Taken | other -> Refused, its words
//   no answer of the service's own:
//        the request had not left whole -> Refused, the transport's text
//        it had -> Unknown, the transport's text: the service may have
//                  acted on it, and only the service can tell
//
// A Refused with no text has been told already (the call's own report) or
// has nobody left to tell (the session closing).
class VornCallOutcome
{
public:
    enum class Kind
    {
        Taken,
        Refused,
        Unknown
    };
    // The status of an outcome that is no answer of the service's.
    static constexpr int kNoStatus = -1;

    static VornCallOutcome taken() { return VornCallOutcome(Kind::Taken, QString(), 0); }
    static VornCallOutcome refused(QString a_sText, int a_nStatus = kNoStatus)
    {
        return VornCallOutcome(Kind::Refused, std::move(a_sText), a_nStatus);
    }
    static VornCallOutcome unknown(QString a_sTransportText)
    {
        return VornCallOutcome(Kind::Unknown, std::move(a_sTransportText), kNoStatus);
    }

    Kind kind() const { return m_eKind; }
    bool isTaken() const { return m_eKind == Kind::Taken; }
    bool isRefused() const { return m_eKind == Kind::Refused; }
    bool isUnknown() const { return m_eKind == Kind::Unknown; }
    // Refused: what the user reads of it (the service's words, or why the
    // request did not leave). Unknown: the transport's text.
    const QString& text() const { return m_sText; }
    // The "status" of the service's own answer; kNoStatus when the outcome
    // is no answer of the service's.
    int status() const { return m_nStatus; }
    // True for a refusal in the service's own answer.
    bool byTheService() const { return m_nStatus != kNoStatus; }

private:
    VornCallOutcome(Kind a_eKind, QString a_sText, int a_nStatus)
        : m_eKind(a_eKind), m_sText(std::move(a_sText)), m_nStatus(a_nStatus)
    {
    }

    Kind m_eKind;
    QString m_sText;
    int m_nStatus;
};

} // namespace kestrane
