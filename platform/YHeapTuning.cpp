/*
 * Caps the allocator's heaps through mallopt unless the environment already sets a cap, and counts
 * the heaps by reading the allocator's own XML report.
 */
#include "YHeapTuning.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

void YHeapTuning::apply()
{
#ifdef __GLIBC__
    // A limit set in the environment is the user's choice.
    if (qEnvironmentVariableIsSet("MALLOC_ARENA_MAX") || qgetenv("GLIBC_TUNABLES").contains("arena_max"))
        return;
    mallopt(M_ARENA_MAX, MaxHeaps);
#endif
}

int YHeapTuning::heapCount()
{
#ifdef __GLIBC__
    char *text = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&text, &size);
    if (!stream)
        return 0;
    // The report goes into a memory stream, and each heap shows as one "<heap nr=" element. A
    // failed report counts as 0 heaps.
    const int written = malloc_info(0, stream);
    std::fclose(stream);
    const QByteArray report(text, int(size));
    std::free(text);
    return written == 0 ? report.count("<heap nr=") : 0;
#else
    return 0;
#endif
}
