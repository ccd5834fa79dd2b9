// Directory answers as the service sends them: completion suggestions, a
// directory page and the list of directories with the team rule applied.
#include "recipients/vorndirectoryentry.h"
#include "webservice/ksjsonanswer.h"
#include "webservice/vornservices_directorycalls.h"

#include <cstddef>
#include <cstdint>

using namespace kestrane;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_nSize)
{
    const QString sRaw = QString::fromUtf8(reinterpret_cast<const char*>(a_pData), static_cast<int>(a_nSize));
    rapidjson::Document oAnswer;
    if (!KSJsonAnswer::parse(sRaw, oAnswer))
        return 0;

    bool bFromDirectories = false;
    VornServices_AutoCompleteEnlistment::suggestions(oAnswer, bFromDirectories);

    QList<VornDirectoryEntry*> lEntries;
    VornServices_DirectoryContacts::readEntries(oAnswer, lEntries);
    qDeleteAll(lEntries);

    // Read twice into one map: a directory named again replaces the first.
    VornDirectories mDirectories;
    if (VornServices_Directories::readDirectories(oAnswer, mDirectories)) {
        VornServices_Directories::readDirectories(oAnswer, mDirectories);
        VornServices_Directories::mergeTeamGroup(mDirectories);
    }
    deleteDirectoryGroups(mDirectories);
    return 0;
}
