#include "platform/qt/qt_desktop.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QMetaObject>
#include <QUrl>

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

}  // namespace

// Resolved against the working directory of the moment of the call.
void QtDesktop::PlaySoundFile(const Text& path)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || path.empty()) return;
    const QString absolute = QFileInfo(QStringFromGbk(path)).absoluteFilePath();
    QMetaObject::invokeMethod(
        application, [absolute] { PlayOnUiThread(absolute); }, Qt::QueuedConnection);
}

}  // namespace platform::qt
