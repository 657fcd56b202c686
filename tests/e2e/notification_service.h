#pragma once
// The desktop's notification service on the test's session bus: python3-
// dbusmock's notification template, which records every request and sends
// the signal of a click when the test asks for one. It must run on the bus
// that the program is started on (AccessibilityBus, desktop_driver.h).
#include <string>
#include <vector>

#include "e2e_support.h"

namespace e2e {

// What this file needs; empty when all is there, otherwise what is missing
// (for a skip message).
std::string MissingNotificationTools();

// One notification asked for (a Notify call).
struct NotificationRequest {
    unsigned id = 0;          // the id the service gave back
    unsigned replacesId = 0;  // the notification it replaces; 0 for none
    std::string appName;
    std::string appIcon;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;  // keys and labels in turn
    int imageWidth = 0;                // of the "image-data" hint; 0 without one
    int imageHeight = 0;
    int expireTimeout = 0;
};

class NotificationService {
public:
    NotificationService() = default;
    ~NotificationService() { Stop(); }
    NotificationService(const NotificationService&) = delete;
    NotificationService& operator=(const NotificationService&) = delete;

    // Starts the service on the session bus of DBUS_SESSION_BUS_ADDRESS and
    // waits until it answers.
    bool Start(const TempFolder& folder);
    void Stop() { process_.Stop(); }
    // Every notification asked for so far, oldest first.
    std::vector<NotificationRequest> Requests() const;
    // A click on the notification `id`: its default action invoked.
    bool Click(unsigned id) const;

private:
    ChildProcess process_;
    std::string script_;
};

}  // namespace e2e
