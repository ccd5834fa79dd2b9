#pragma once
// Texts nested or repeated far past any honest answer, reached from short
// inputs: the byte 0xFF followed by a count byte N, a length byte L and L
// bytes stands for those L bytes repeated N x 1024 times (so 0xFF 0x32 0x01
// '[' is 51,200 "["), every other byte for itself.
//
// The text stops at a_nMaxText, which each target sets. Every input the
// fuzzer makes from the seeds can reach that size, so it bounds the time one
// input takes: each target's bound keeps its slowest input within a few
// seconds on a busy two-core machine, well inside the fuzzer's 10 s limit,
// while 0xFF runs still reach tens of thousands of levels (enough for a reader
// that recursed to overflow its stack).
#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace vornfuzz {

constexpr int kRunUnit = 1024;

inline QByteArray expandedInput(const uint8_t* a_pData, size_t a_nSize, int a_nMaxText)
{
    QByteArray oText;
    for (size_t nIndex = 0; nIndex < a_nSize && oText.size() < a_nMaxText; ++nIndex) {
        const size_t nLength = nIndex + 2 < a_nSize ? a_pData[nIndex + 2] : 0;
        if (a_pData[nIndex] == 0xFF && nLength > 0 && nIndex + 2 + nLength < a_nSize) {
            const QByteArray oUnit(reinterpret_cast<const char*>(a_pData + nIndex + 3), int(nLength));
            // No more repeats than the room left needs.
            const int nRoom = a_nMaxText - oText.size();
            const int nTimes = qMin(int(a_pData[nIndex + 1]) * kRunUnit, nRoom / int(nLength) + 1);
            oText.append(oUnit.repeated(nTimes));
            nIndex += 2 + nLength;
        } else {
            oText.append(char(a_pData[nIndex]));
        }
    }
    oText.truncate(a_nMaxText);
    return oText;
}

} // namespace vornfuzz
