/*
 * Decides which container types fit which audio formats, which container a format gets by default,
 * and each container's display name and file extension. Every method taking a type and a format
 * first asks compatible() whether the pair fits, then resolved() to turn Automatic into the
 * format's default container. An incompatible pair gets an empty string from TypeName and typeExt
 * and Invalid from the constructor. Each method with a body catches any exception, reports it
 * through YemraErrorCodes under the method's name, and returns an empty or Invalid result.
 */
#include "CYemraMediaType.h"

#include "YemraErrorCodes.h"
#include "YemraVersionHandler.h"

namespace {

typedef CYemraAudioFormat AF;

const quint32 ErrorUnexpected = 0x20040001;

// Records the shared unexpected-exception code with a text naming the method that threw, e.g.
// "Unexpected exception in CYemraMediaType::type()".
void unexpected(const QString &operation)
{
    YemraErrorCodes::setError(ErrorUnexpected, QStringLiteral("Unexpected exception in CYemraMediaType::") + operation);
}

// Automatic and Invalid pass with any format, so the outcome for them is left to resolved(). Every
// other type accepts only its listed formats, with SameFormat always among them, and an unlisted
// type is refused.
bool compatible(CYemraMediaType::Type type, AF::Format format)
{
    const auto among = [format](std::initializer_list<AF::Format> formats) {
        for (AF::Format each : formats) {
            if (each == format)
                return true;
        }
        return false;
    };
    switch (type) {
    case CYemraMediaType::Automatic:
    case CYemraMediaType::Invalid:
        return true;
    case CYemraMediaType::Raw:
        return among({AF::SameFormat, AF::MpegLayer1, AF::Flac, AF::MpegLayer2, AF::MpegLayer3, AF::Mpeg4});
    case CYemraMediaType::AacStream:
        return among({AF::SameFormat, AF::Mpeg4});
    case CYemraMediaType::Wave:
    case CYemraMediaType::Wave64Bwf:
    case CYemraMediaType::SonyWave64:
        return among({AF::SameFormat, AF::Linear, AF::MpegLayer1, AF::MpegLayer2, AF::MpegLayer3});
    case CYemraMediaType::Asf:
        return among({AF::SameFormat, AF::MpegLayer3});
    case CYemraMediaType::Ogg:
        return among({AF::SameFormat, AF::Flac, AF::Vorbis});
    default:
        return false;
    }
}

// The automatic type replaced by the one the format gets by default.
CYemraMediaType::Type resolved(CYemraMediaType::Type type, AF::Format format)
{
    // An explicit type, Invalid included, passes through unchanged. Only Automatic is looked up,
    // and a format with no default, such as SameFormat, resolves to Invalid.
    if (type != CYemraMediaType::Automatic)
        return type;
    switch (format) {
    case AF::Linear:
        return CYemraMediaType::Wave;
    case AF::MpegLayer1:
    case AF::Flac:
    case AF::MpegLayer2:
    case AF::MpegLayer3:
        return CYemraMediaType::Raw;
    case AF::Vorbis:
        return CYemraMediaType::Ogg;
    case AF::Mpeg4:
        return CYemraMediaType::AacStream;
    default:
        return CYemraMediaType::Invalid;
    }
}

} // namespace

CYemraMediaType::CYemraMediaType(Type type, CYemraAudioFormat::Format format)
{
    try {
        m_format = format;
        // (Ogg, Linear) fails compatible() and stores Invalid, while (Automatic, Mpeg4) passes and
        // stores AacStream.
        m_type = compatible(type, format) ? resolved(type, format) : Invalid;
    } catch (...) {
        unexpected(QStringLiteral("CYemraMediaType(%1,%2)").arg(int(type)).arg(int(format)));
    }
}

CYemraMediaType::~CYemraMediaType() = default;

CYemraMediaType::Type CYemraMediaType::type() const
{
    try {
        QReadLocker locker(&lock);
        return m_type;
    } catch (...) {
        unexpected(QStringLiteral("type()"));
        return Invalid;
    }
}

QString CYemraMediaType::TypeName(Type type, CYemraAudioFormat::Format format)
{
    try {
        // An incompatible pair answers with an empty string, but a compatible pair that resolves
        // to Invalid answers "Invalid".
        if (!compatible(type, format))
            return QString();
        QString name;
        switch (resolved(type, format)) {
        case Raw:
            name = QStringLiteral("RAW");
            break;
        case AacStream:
            name = QStringLiteral("AAC");
            break;
        case Wave:
            // MpegLayer2 in a Wave container is named "Wave/BWF"; any other format there is plain
            // "Wave".
            name = format == AF::MpegLayer2 ? QStringLiteral("Wave/BWF") : QStringLiteral("Wave");
            break;
        case Wave64Bwf:
            name = QStringLiteral("Wave64/BWF");
            break;
        case SonyWave64:
            name = QStringLiteral("Sony Wave64");
            break;
        case Asf:
            name = QStringLiteral("ASF");
            break;
        case Ogg:
            name = QStringLiteral("OGG");
            break;
        default:
            return QStringLiteral("Invalid");
        }
        // (Automatic, MpegLayer3) resolves to Raw, so the result is "RAW", a space, then
        // formatName(MpegLayer3).
        if (format != AF::Invalid && format != AF::SameFormat)
            name += QLatin1Char(' ') + AF::formatName(format);
        return name;
    } catch (...) {
        unexpected(QStringLiteral("TypeName(%1, %2)").arg(int(type)).arg(int(format)));
        return QString();
    }
}

QString CYemraMediaType::typeExt(Type type, CYemraAudioFormat::Format format)
{
    try {
        if (!compatible(type, format))
            return QString();
        switch (resolved(type, format)) {
        case Raw:
            // Raw takes its extension from the format; SameFormat, which Raw allows, falls to
            // "raw".
            switch (format) {
            case AF::MpegLayer1:
                return QStringLiteral("mp1");
            case AF::MpegLayer2:
                return QStringLiteral("mp2");
            case AF::MpegLayer3:
                return QStringLiteral("mp3");
            case AF::Flac:
                return QStringLiteral("flac");
            case AF::Mpeg4:
                return QStringLiteral("aac");
            default:
                return QStringLiteral("raw");
            }
        case AacStream:
            return QStringLiteral("aac");
        case Wave:
        case Wave64Bwf:
            return QStringLiteral("wav");
        case SonyWave64:
            return QStringLiteral("w64");
        case Asf:
            return QStringLiteral("asf");
        case Ogg:
            // FLAC in Ogg keeps "flac"; Vorbis and SameFormat get "ogg".
            return format == AF::Flac ? QStringLiteral("flac") : QStringLiteral("ogg");
        default:
            return QString();
        }
    } catch (...) {
        unexpected(QStringLiteral("typeExt(%1, %2)").arg(int(type)).arg(int(format)));
        return QString();
    }
}

QList<CYemraMediaType::Type> CYemraMediaType::supportedTypes(CYemraAudioFormat::Format format)
{
    try {
        // Only explicit containers are listed, never Automatic; SameFormat, Invalid and unlisted
        // formats get an empty list.
        switch (format) {
        case AF::Linear:
            return {Wave, Wave64Bwf, SonyWave64};
        case AF::MpegLayer1:
        case AF::MpegLayer2:
            return {Raw, Wave, Wave64Bwf, SonyWave64};
        case AF::MpegLayer3:
            return {Raw, Wave, Wave64Bwf, SonyWave64, Asf};
        case AF::Flac:
        case AF::Vorbis:
            return {Ogg};
        case AF::Mpeg4:
            return {Raw, AacStream};
        default:
            return {};
        }
    } catch (...) {
        unexpected(QStringLiteral("supportedTypes(%1)").arg(int(format)));
        return {};
    }
}

namespace {
// Registers this module with YemraVersionHandler during static initialisation, stamped with the
// build's date and time.
[[maybe_unused]] const bool registered =
    YemraVersionHandler::registerModule("YemraMediaType", 0, 1, 1, 0, 0, __DATE__ " " __TIME__);
}
