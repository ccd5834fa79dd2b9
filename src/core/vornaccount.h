#pragma once

#include "core/vornprinterconfiguration.h"

#include <QString>

#include <cryptopp/rsa.h>

#include <string>
#include <vector>

namespace kestrane {

// One person behind a shared account: login, salt (hexadecimal) and
// authentication mode (1 TOTP, 2 password, 0 not given).
struct sSharedUser
{
    std::string login;
    std::string salt;
    int authMode = 0;
};

// What a run knows of the service and of the account signed in to it: the
// settings store with the configuration the service pushed, the service's
// key, and the account's identity, sign-in token and private key. The
// session controller owns the one account of a run; the service calls read
// it (a call takes the account it acts for) and give what they learnt back
// to their caller, which writes it here. Like the controller's other fields,
// a field is handed from one thread to another in sequence: the sign-in
// worker writes it before it reports, later workers read it.
class VornAccount
{
public:
    VornAccount() = default;
    VornAccount(const VornAccount&) = delete;
    VornAccount& operator=(const VornAccount&) = delete;

    // The settings store: local values and the service's configuration.
    VornPrinterConfiguration oConfiguration;
    // The service's key, which every signed answer is checked with, once
    // known; the version the service gave with it.
    CryptoPP::RSAFunction oServerKey;
    bool bServerKeyKnown = false;
    QString sServerVersion;
    // The sign-in token that every request of the session carries.
    QString sSession;
    QString sLogin;
    int nCompanyId = 0;
    QString sCompany;
    // The nonce of the identity request, which the authentication signs.
    QString sIdentityNonce;
    // The account's private key, as the identity gave it.
    CryptoPP::InvertibleRSAFunction oUserKey;
    // The certificate of a certificate sign-in.
    QString sCertificateThumbprint;
    // A shared account, and the persons behind it.
    bool bSharedAccount = false;
    std::vector<sSharedUser> vSharedUsers;
};

} // namespace kestrane
