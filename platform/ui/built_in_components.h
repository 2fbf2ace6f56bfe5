#pragma once

// Every component kind the engine itself provides, for code that uses several of them.

#include "platform/media/animation_clip_player.h"
#include "platform/media/animation_controller.h"
#include "platform/media/particle_effect.h"
#include "platform/media/piece_sounds.h"
#include "platform/media/sound_source.h"
#include "platform/media/sprite_renderer.h"
#include "platform/ui/callback_list.h"
#include "platform/ui/idle_hint.h"
#include "platform/ui/state_machine.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_rectangle.h"
#include "platform/ui/ui_slider.h"
