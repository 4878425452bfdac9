#include <gst/gst.h>

#include "YMediaBusDrain.h"

#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

// A bus set up as the media backend sets up its pipelines' buses: messages
// signalled synchronously, nobody taking them off the queue. Each message
// keeps its source element alive while it is queued.
class TestMediaBusDrain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before the drain is installed: the fault it mends.
    void withoutTheDrainMessagesPileUp();
    void drainedBusSignalsEveryMessageAndKeepsNone_data();
    void drainedBusSignalsEveryMessageAndKeepsNone();
    void sourcesGoWithTheirMessages();
};

namespace {

struct BackendBus
{
    GstBus *bus = gst_bus_new();
    std::atomic<int> signalled{0};

    BackendBus()
    {
        gst_bus_set_sync_handler(bus, gst_bus_sync_signal_handler, nullptr, nullptr);
        g_signal_connect(bus, "sync-message::eos", G_CALLBACK(count), this);
    }
    ~BackendBus()
    {
        gst_bus_set_flushing(bus, TRUE);
        gst_object_unref(bus);
    }
    static void count(GstBus *, GstMessage *, gpointer self) { ++static_cast<BackendBus *>(self)->signalled; }

    void post(GstObject *source = nullptr) { gst_bus_post(bus, gst_message_new_eos(source)); }
    int queued()
    {
        int messages = 0;
        while (GstMessage *message = gst_bus_pop(bus)) {
            gst_message_unref(message);
            ++messages;
        }
        return messages;
    }
};

// Whether an element was finalized, through a weak reference.
struct Watched
{
    GstElement *element = gst_element_factory_make("fakesrc", nullptr);
    bool gone = false;

    Watched()
    {
        g_object_weak_ref(
            G_OBJECT(element), [](gpointer self, GObject *) { static_cast<Watched *>(self)->gone = true; }, this);
    }
};

} // namespace

void TestMediaBusDrain::initTestCase()
{
    QVERIFY(gst_init_check(nullptr, nullptr, nullptr));
}

void TestMediaBusDrain::withoutTheDrainMessagesPileUp()
{
    BackendBus backend;
    for (int i = 0; i < 50; ++i)
        backend.post();
    QCOMPARE(backend.signalled.load(), 50);
    QCOMPARE(backend.queued(), 50);
}

void TestMediaBusDrain::drainedBusSignalsEveryMessageAndKeepsNone_data()
{
    QTest::addColumn<int>("threads");
    QTest::addColumn<int>("messages");
    QTest::newRow("one thread") << 1 << 500;
    QTest::newRow("streaming threads at once") << 8 << 500;
}

void TestMediaBusDrain::drainedBusSignalsEveryMessageAndKeepsNone()
{
    QFETCH(int, threads);
    QFETCH(int, messages);
    QVERIFY(YMediaBusDrain::install());
    QVERIFY(YMediaBusDrain::install());

    BackendBus backend;
    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t)
        posters.emplace_back([&backend, messages] {
            for (int i = 0; i < messages; ++i)
                backend.post();
        });
    for (std::thread &poster : posters)
        poster.join();

    QCOMPARE(backend.signalled.load(), threads * messages);
    // The first message on a bus shows it to the drain and stays; so may one
    // per thread that saw the bus at the same moment.
    QVERIFY2(backend.queued() <= threads, "messages piled up on a drained bus");
}

void TestMediaBusDrain::sourcesGoWithTheirMessages()
{
    QVERIFY(YMediaBusDrain::install());
    BackendBus backend;
    backend.post();

    Watched source;
    for (int i = 0; i < 10; ++i)
        backend.post(GST_OBJECT(source.element));
    gst_object_unref(source.element);
    QVERIFY2(source.gone, "a dropped message still holds its source");
    QCOMPARE(backend.signalled.load(), 11);
    QCOMPARE(backend.queued(), 1);
}

QTEST_GUILESS_MAIN(TestMediaBusDrain)
#include "tst_mediabusdrain.moc"
