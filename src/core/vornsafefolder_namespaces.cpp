// User namespaces: what the overflow id, which stands for every owner that a
// namespace does not map, can be there.
#include "vornsafefolder.h"
#include "vornsafefolder_p.h"

#include <QList>

#include <fcntl.h>
#include <unistd.h>

namespace kestrane {
namespace VornSafeFolder {

namespace {

// How this process's user namespace shows the owners that it does not map:
// all as the overflow id (/proc/sys/kernel/overflowuid), looked up in
// /proc/self/uid_map.
struct IdMap
{
    bool read = false;
    uid_t overflow = 0;
    bool overflowMapped = false; // the overflow id is an id of the namespace too
    bool leavesIdsOut = false;   // some ids are not mapped (not the first namespace)
};

IdMap idMap()
{
    IdMap oMap;
    const uid_t nOverflow = uid_t(readSmallFile(AT_FDCWD, "/proc/sys/kernel/overflowuid").trimmed().toUInt(&oMap.read));
    const QByteArray oLines = readSmallFile(AT_FDCWD, "/proc/self/uid_map");
    if (!oMap.read || oLines.isEmpty()) {
        oMap.read = false;
        return oMap;
    }
    oMap.overflow = nOverflow;
    qulonglong nMapped = 0;
    for (const QByteArray& oLine : oLines.split('\n')) {
        const QList<QByteArray> lFields = oLine.simplified().split(' ');
        if (lFields.size() != 3)
            continue;
        const qulonglong nInside = lFields.at(0).toULongLong();
        const qulonglong nCount = lFields.at(2).toULongLong();
        nMapped += nCount;
        if (nOverflow >= nInside && nOverflow - nInside < nCount)
            oMap.overflowMapped = true;
    }
    // Every id but the invalid one (uid_t(-1)) in the first namespace.
    oMap.leavesIdsOut = nMapped < qulonglong(uid_t(-1));
    return oMap;
}

} // namespace

bool isUnmappedOwner(uid_t a_nOwner)
{
    const IdMap oMap = idMap();
    return oMap.read && a_nOwner == oMap.overflow && !oMap.overflowMapped;
}

namespace {

// Whether an owner shown as a_nOwner may be one that this user namespace
// does not map, so that who it is cannot be known here: the overflow id,
// where some ids are left out (a sandbox, a container).
bool mayBeOutsideTheMap(uid_t a_nOwner)
{
    const IdMap oMap = idMap();
    return oMap.read && a_nOwner == oMap.overflow && oMap.leavesIdsOut;
}

} // namespace

bool ownedByTheUserOrRoot(uid_t a_nOwner)
{
    return a_nOwner == ::geteuid() || a_nOwner == 0 || isUnmappedOwner(a_nOwner);
}

Fault otherOwnerFault(uid_t a_nOwner)
{
    return mayBeOutsideTheMap(a_nOwner) ? Fault::OutsideMap : Fault::OtherOwner;
}

} // namespace VornSafeFolder
} // namespace kestrane
