/*
 * Declares a scene name and a click operation to the platform; the click passes the name, as it
 * then stands, to the runtime's LoadScene.
 */
#include "progress/back_to_main_menu.h"

#include "platform/runtime/runtime.h"

void BackToMainMenu::Declare(platform::Declaration<BackToMainMenu>& declaration) {
    declaration.Field("sceneName", &BackToMainMenu::sceneName)
        .NamesScene()
        .Means("the scene a click goes back to")
        .Operation<&BackToMainMenu::OnButtonClick>("OnButtonClick")
        .Means("load sceneName");
}

void BackToMainMenu::OnButtonClick() {
    GetRuntime().LoadScene(sceneName);
}
