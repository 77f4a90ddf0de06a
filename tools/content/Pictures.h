#pragma once
#include <QByteArray>
#include <QString>
#include <QVector>

#include "content/ContentModel.h"

// One listed picture or icon: a file of a Debian artwork package (pictures/*.tsv).
struct ArtSource {
    SourcePos pos;
    QString path;
};

inline constexpr int kPictureCount = 24;
inline constexpr int kIconCount = 15;
// The picture game's play area at its design size.
inline constexpr int kBoardWidth = 800;
inline constexpr int kBoardHeight = 546;

// Reads pictures/pictures.tsv and pictures/icons.tsv (first field: the file path).
void ReadArtLists(const QString& contentDir, QVector<ArtSource>* pictures, QVector<ArtSource>* icons,
                  QVector<ContentIssue>* issues);

// Identity of the listed files (path, size, time) for the inputs hash of Resource.dat.
QByteArray ArtIdentity(const QVector<ArtSource>& pictures, const QVector<ArtSource>& icons);

// The 24 JPEG pictures scaled and cropped to the board, and the 15 PNG icons (32 px).
// A listed file that is missing or unreadable is replaced by a picture drawn here
// (deterministic) and reported in *notes.
QVector<QByteArray> MakePictures(const QVector<ArtSource>& sources, QStringList* notes);
QVector<QByteArray> MakeIcons(const QVector<ArtSource>& sources, QStringList* notes);

// The drawn stand-ins (also used when no list exists).
QByteArray DrawnPicture(int index);
QByteArray DrawnIcon(int index);
