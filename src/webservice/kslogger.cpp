/*
 * Hands out the one shared logger, whose log discards every text.
 */
#include "webservice/kslogger.h"

namespace kestrane {

KSLogger& KSLogger::instance()
{
    static KSLogger g_oInstance;
    return g_oInstance;
}

void KSLogger::log(const QString& a_sText)
{
    Q_UNUSED(a_sText);
}

} // namespace kestrane
