#pragma once

#include <QString>

class QIODevice;

namespace kestrane {

// What the start of a local container (".vorn") says of the document it
// holds: the company it belongs to and its content name on the service.
//
// The header is little-endian 32-bit integers and texts after their byte
// length: format number, kind, server address, company identifier, then (in
// format 11, and in every transfer container) the company name, then the
// content name. Nothing after the content name is read. Each length is
// checked before its bytes are read, so a damaged file never makes the
// reader take more than a few hundred bytes. A format or a kind that no
// version of this program wrote is no container it knows: its fields could
// mean anything, so none of them is sent to the service.
struct VornContainerHeader
{
    enum class Result {
        Ok,
        Unreadable,   // the file could not be opened (rights, system limits)
        Missing,      // nothing under that path
        BrokenLink,   // a link that leads to nothing
        Folder,       // a folder, not a file
        NotContainer, // not a regular file, or a field holds what no container holds
        Truncated,    // the file ends inside the header
    };

    static constexpr int OLDEST_FORMAT = 11;
    // The format this program writes.
    static constexpr int NEWEST_FORMAT = 14;
    // The one format whose print containers also carry the company name.
    static constexpr int COMPANY_NAME_FORMAT = 11;
    static constexpr int KIND_PRINT = 0;
    static constexpr int KIND_TRANSFER = 1;
    static constexpr int MAX_SERVER_URL_LENGTH = 1023;
    static constexpr int MAX_COMPANY_LENGTH = 63;
    static constexpr int MAX_CONTENT_NAME_LENGTH = 255;

    static Result read(QIODevice& a_oDevice, VornContainerHeader& a_oHeader);
    static Result readFile(const QString& a_sPath, VornContainerHeader& a_oHeader);

    int format = 0;
    int kind = 0;
    int companyId = 0;
    // UTF-8, up to its first zero byte; never empty.
    QString contentName;
};

} // namespace kestrane
