#include "shell/shut_down.h"

#include "common/program_values.h"
#include "platform/browser_pane.h"

void ShutDown()
{
    delete ok1Table;
    ok1Table = nullptr;
    delete ok2Table;
    ok2Table = nullptr;
    delete orderDb;
    orderDb = nullptr;
    platform::Text().swap(sellerNick);
    platform::ByteArray().swap(sellerAvatar);
    pageDocument.reset();
    imBrowserPane.reset();
}
