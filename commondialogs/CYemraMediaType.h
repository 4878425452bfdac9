#ifndef CYEMRAMEDIATYPE_H
#define CYEMRAMEDIATYPE_H

#include "CYemraAudioFormat.h"

#include <QList>
#include <QReadWriteLock>
#include <QString>

// A container type paired with an audio format code: which pairs fit, the
// container a format gets by default, and each container's name and file
// extension.
class CYemraMediaType
{
public:
    enum Type : qint32 {
        Automatic = -1,
        Invalid = 0,
        Raw = 1,
        AacStream = 2,
        Wave = 3,
        Wave64Bwf = 4,
        SonyWave64 = 5,
        Asf = 6,
        Ogg = 7
    };

    CYemraMediaType(Type type, CYemraAudioFormat::Format format);
    virtual ~CYemraMediaType();

    Type type() const;

    static QString TypeName(Type type, CYemraAudioFormat::Format format);
    static QString typeExt(Type type, CYemraAudioFormat::Format format);
    static QList<Type> supportedTypes(CYemraAudioFormat::Format format);

private:
    mutable QReadWriteLock lock;
    Type m_type = Invalid;
    CYemraAudioFormat::Format m_format = CYemraAudioFormat::Invalid;
};

#endif
