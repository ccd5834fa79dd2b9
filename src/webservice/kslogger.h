#pragma once

#include <QMutex>
#include <QString>

namespace kestrane {

// The request layer reports its steps here. The program keeps no log, so
// nothing is written; the one instance exists for the callers' sake.
class KSLogger
{
public:
    static KSLogger& instance();
    void log(const QString& a_sText);

private:
    KSLogger() = default;
    QMutex m_oMutex;
};

} // namespace kestrane
