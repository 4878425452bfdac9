#include "YMediaBusDrain.h"

#include <gst/gst.h>

namespace {

GQuark drainedQuark()
{
    static const GQuark quark = g_quark_from_static_string("yd-drained");
    return quark;
}

// A handler that drops a message owns it.
GstBusSyncReply signalAndDrop(GstBus *bus, GstMessage *message, gpointer data)
{
    gst_bus_sync_signal_handler(bus, message, data);
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Runs on every emission of a bus's "sync-message", in the thread that posts
// the message; the first one on a bus replaces its handler. Two threads may
// both see a bus first: setting the same handler twice does no harm.
gboolean takeOverBus(GSignalInvocationHint *, guint count, const GValue *parameters, gpointer)
{
    if (count < 1)
        return TRUE;
    auto *bus = static_cast<GstBus *>(g_value_get_object(&parameters[0]));
    if (!bus || g_object_get_qdata(G_OBJECT(bus), drainedQuark()))
        return TRUE;
    g_object_set_qdata(G_OBJECT(bus), drainedQuark(), GINT_TO_POINTER(1));
    gst_bus_set_sync_handler(bus, signalAndDrop, nullptr, nullptr);
    return TRUE;
}

} // namespace

bool YMediaBusDrain::install()
{
    static const bool installed = [] {
        if (!gst_init_check(nullptr, nullptr, nullptr))
            return false;
        // The class holds the signal; it stays referenced for good.
        g_type_class_ref(GST_TYPE_BUS);
        const guint signal = g_signal_lookup("sync-message", GST_TYPE_BUS);
        if (!signal)
            return false;
        g_signal_add_emission_hook(signal, 0, takeOverBus, nullptr, nullptr);
        return true;
    }();
    return installed;
}
