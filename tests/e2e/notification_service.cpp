#include "notification_service.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "desktop_driver.h"

namespace e2e {

namespace fs = std::filesystem;

namespace {

// The system's Python: python3-dbusmock and python3-dbus are installed for
// it alone.
constexpr const char* kSystemPython = "/usr/bin/python3";

// "requests": prints the recorded Notify calls as one JSON array (ids are
// the mock's: the replaced one's, else given in turn from 1); "click ID":
// sends ActionInvoked(ID,
// "default"); "ping": exit code 0 once the service answers.
constexpr const char* kServiceScript = R"PY(
import json
import sys
import dbus

bus = dbus.SessionBus()
mock = dbus.Interface(bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications"),
                      "org.freedesktop.DBus.Mock")
command = sys.argv[1]
if command == "ping":
    mock.GetCalls()
elif command == "requests":
    requests = []
    next_id = 1
    for _, args in mock.GetMethodCalls("Notify"):
        hints = args[6]
        image = hints.get("image-data")
        if int(args[1]):
            given = int(args[1])
        else:
            given = next_id
            next_id += 1
        requests.append({
            "id": given, "replacesId": int(args[1]), "appName": str(args[0]), "appIcon": str(args[2]),
            "summary": str(args[3]), "body": str(args[4]), "actions": [str(a) for a in args[5]],
            "imageWidth": int(image[0]) if image is not None else 0,
            "imageHeight": int(image[1]) if image is not None else 0,
            "expireTimeout": int(args[7])})
    print(json.dumps(requests))
elif command == "click":
    mock.EmitSignal("org.freedesktop.Notifications", "ActionInvoked", "us",
                    [dbus.UInt32(int(sys.argv[2])), "default"])
)PY";

std::string FromUtf8(const QString& text)
{
    return text.toStdString();
}

}  // namespace

std::string MissingNotificationTools()
{
    int code = 0;
    RunShell(std::string(kSystemPython) + " -c 'import dbusmock, dbus'", &code);
    return code == 0 ? std::string() : std::string("python3-dbusmock");
}

bool NotificationService::Start(const TempFolder& folder)
{
    script_ = (folder / "notification_service.py").string();
    std::ofstream(script_) << kServiceScript;
    if (!process_.Start(kSystemPython, {"-m", "dbusmock", "--template", "notification_daemon"}, {},
                        folder / "notification-service.log"))
        return false;
    return WaitUntil(
        [&] {
            int code = 0;
            RunShell(std::string(kSystemPython) + " " + ShellQuoted(script_) + " ping", &code);
            return code == 0;
        },
        kStartTimeout);
}

std::vector<NotificationRequest> NotificationService::Requests() const
{
    std::vector<NotificationRequest> requests;
    const std::string output =
        RunShell(std::string(kSystemPython) + " " + ShellQuoted(script_) + " requests");
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(output));
    for (const QJsonValue& value : document.array()) {
        const QJsonObject call = value.toObject();
        NotificationRequest request;
        request.id = static_cast<unsigned>(call["id"].toInt());
        request.replacesId = static_cast<unsigned>(call["replacesId"].toInt());
        request.appName = FromUtf8(call["appName"].toString());
        request.appIcon = FromUtf8(call["appIcon"].toString());
        request.summary = FromUtf8(call["summary"].toString());
        request.body = FromUtf8(call["body"].toString());
        for (const QJsonValue& action : call["actions"].toArray())
            request.actions.push_back(FromUtf8(action.toString()));
        request.imageWidth = call["imageWidth"].toInt();
        request.imageHeight = call["imageHeight"].toInt();
        request.expireTimeout = call["expireTimeout"].toInt();
        requests.push_back(request);
    }
    return requests;
}

bool NotificationService::Click(unsigned id) const
{
    int code = 0;
    RunShell(std::string(kSystemPython) + " " + ShellQuoted(script_) + " click " + std::to_string(id), &code);
    return code == 0;
}

}  // namespace e2e
