#include "progress/open_url.h"

#include "platform/runtime.h"
#include "platform/web_link.h"

void OpenURL::Declare(platform::Declaration<OpenURL>& declaration) {
    declaration.Field("WebsiteLink", &OpenURL::WebsiteLink).Operation<&OpenURL::URL_Open>("URL_Open");
}

void OpenURL::URL_Open() {
    if (platform::MayOpenLink(WebsiteLink, GetRuntime().GetLog())) {
        GetRuntime().OpenLink(WebsiteLink);
    }
}
