/*
 * Hands WebsiteLink to the runtime for opening, but only after MayOpenLink has accepted it; a
 * refused link ends the call there, with the log passed along.
 */
#include "progress/open_url.h"

#include "platform/runtime/runtime.h"
#include "platform/runtime/web_link.h"

void OpenURL::Declare(platform::Declaration<OpenURL>& declaration) {
    declaration.Field("WebsiteLink", &OpenURL::WebsiteLink)
        .Means("the web page or mail link URL_Open opens")
        .Operation<&OpenURL::URL_Open>("URL_Open")
        .Means("open WebsiteLink in the system's browser; only web and mail links");
}

void OpenURL::URL_Open() {
    if (platform::MayOpenLink(WebsiteLink, GetRuntime().GetLog())) {
        GetRuntime().OpenLink(WebsiteLink);
    }
}
