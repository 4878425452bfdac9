// The two logging services the audio format calls, standing in for the
// logging library so the fuzz target builds from the parser's sources alone.
#include "YemraErrorCodes.h"
#include "YemraVersionHandler.h"

namespace YemraErrorCodes {
quint32 setError(quint32 code, const QString &)
{
    return code;
}
} // namespace YemraErrorCodes

namespace YemraVersionHandler {
bool registerPending(const QMetaObject *, int, const char *, const char *)
{
    return true;
}
} // namespace YemraVersionHandler
