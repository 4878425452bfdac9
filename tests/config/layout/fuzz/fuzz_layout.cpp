// Feeds arbitrary bytes to the layout reader as a layout file. Whatever a
// layout it accepts, saving it gives a text that reads back, and saving that
// again gives the same text: nothing read is lost or changed by a save.
#include "YConfigHandler.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

// The layout as the program saves it, or a null array when it cannot be saved.
QByteArray saved(YConfigHandler &handler)
{
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    if (!handler.writeDocument(writer) || writer.hasError())
        return QByteArray();
    return document;
}

} // namespace

// The font library keeps caches for the life of the process.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

// Fonts in a layout take the application's font as their default.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quiet);
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    YConfigHandler first;
    QXmlStreamReader input(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    if (!first.readDocument(input))
        return 0;
    const QByteArray text = saved(first);
    if (text.isNull())
        return 0;

    YConfigHandler second;
    QXmlStreamReader again(text);
    check(second.readDocument(again));
    check(saved(second) == text);
    return 0;
}
