#include "platform/qt/qt_desktop.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QUrl>

#include "platform/alert_sound.h"
#include "platform/qt/qt_text.h"

namespace platform::qt {

namespace {

// On the user-interface thread. The player and its output go when the
// sound has ended or failed.
void PlayOnUiThread(const QString& path)
{
    // Without any audio device the media backend may crash on playing.
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    const QFileInfo file(path);
    if (!file.isFile()) return;
    auto* player = new QMediaPlayer(QCoreApplication::instance());
    auto* output = new QAudioOutput(player);
    player->setAudioOutput(output);
    QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                     [player](QMediaPlayer::PlaybackState state) {
                         if (state == QMediaPlayer::StoppedState) player->deleteLater();
                     });
    QObject::connect(player, &QMediaPlayer::errorOccurred, player, [player] { player->deleteLater(); });
    player->setSource(QUrl::fromLocalFile(file.absoluteFilePath()));
    player->play();
}

// The file to play for `path`, as an absolute name; empty for none. A bare
// file name is an alert sound, found in its places in turn.
QString FileToPlay(const Text& path)
{
    if (path.find('/') == Text::npos) {
        const FilePath found = AlertSoundPath(path);
        if (found.empty()) return QString();
        return QFileInfo(QFile::decodeName(QByteArray::fromStdString(found))).absoluteFilePath();
    }
    return QFileInfo(QStringFromGbk(path)).absoluteFilePath();
}

}  // namespace

// Resolved against the working directory of the moment of the call.
void QtDesktop::PlaySoundFile(const Text& path)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || path.empty()) return;
    const QString absolute = FileToPlay(path);
    if (absolute.isEmpty()) return;
    QMetaObject::invokeMethod(
        application, [absolute] { PlayOnUiThread(absolute); }, Qt::QueuedConnection);
}

}  // namespace platform::qt
