// The Web Audio calls behind the browser's audio device. No SDL, no OpenAL.
#include "platform/devices/web/web_audio.h"

#include <emscripten/emscripten.h>

#include "platform/runtime/assets.h"

namespace platform {

namespace {

// clang-format off: the JavaScript below is not C++, and formatting it as such breaks its operators

// The page side: one AudioContext, the decoded buffers by clip name, the voices by id, and the looping
// voices that wait for the first gesture or for their clip's decoding.
EM_JS(int, pimo_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        // Module.pimoAudio is set only at the end of a successful open. Apart from the master
        // volume call, the functions below read it without checking, so they need an open that
        // returned 1.
        return 0;
    }
    var audio = {buffers : {}, voices : {}, waiting : [], unlocked : false, decoding : 0};
    try {
        audio.context = new Context();
    } catch (e) {
        return 0;
    }
    audio.master = audio.context.createGain();
    // Fast to act, smooth to let go and steep, so it acts as a limiter: it holds the sum near -6 dBFS,
    // which leaves its short overshoot room below full scale.
    audio.limiter = audio.context.createDynamicsCompressor();
    audio.limiter.threshold.value = -6;
    audio.limiter.knee.value = 4;
    audio.limiter.ratio.value = 20;
    audio.limiter.attack.value = 0.002;
    audio.limiter.release.value = 0.15;
    audio.master.connect(audio.limiter);
    audio.limiter.connect(audio.context.destination);
    audio.start = function(voice) {
        var buffer = audio.buffers[voice.name];
        // A buffer source can be started only once, so each voice gets a new one, while the
        // decoded buffer is shared by all voices of that clip.
        var source = audio.context.createBufferSource();
        source.buffer = buffer;
        source.loop = voice.loop;
        source.playbackRate.value = voice.pitch;
        var gain = audio.context.createGain();
        var now = audio.context.currentTime;
        // The ramp starts from the value set just before it, so the zero has to be scheduled
        // first. With volume 0.8 and a fade of 2 seconds, the gain is 0.4 after one second.
        if (voice.fade > 0) {
            gain.gain.setValueAtTime(0, now);
            gain.gain.linearRampToValueAtTime(voice.volume, now + voice.fade);
        } else {
            gain.gain.value = voice.volume;
        }
        source.connect(gain);
        gain.connect(audio.master);
        source.onended = function() {
            // A stopped voice has already left the table when its source ends, so the entry is
            // deleted only if it is still this very voice.
            if (audio.voices[voice.id] == voice) {
                delete audio.voices[voice.id];
            }
        };
        source.start();
        voice.source = source;
        voice.gain = gain;
    };
    audio.ready = function(voice) {
        return audio.unlocked && audio.buffers[voice.name] != undefined;
    };
    audio.flush = function() {
        // Runs at the first gesture and after each successful decode, so whichever comes last
        // starts the voice. Returning true keeps a voice in the list; a voice that starts or was
        // stopped leaves it.
        audio.waiting = audio.waiting.filter(function(voice) {
            if (audio.voices[voice.id] != voice) {
                return false;  // stopped while it waited
            }
            if (!audio.ready(voice)) {
                return true;
            }
            audio.start(voice);
            return false;
        });
    };
    var unlock = function() {
        // Checked at every gesture, not only the first, because the context can be suspended again
        // later. A hidden page is left out so that a gesture does not undo the suspend made on
        // hiding.
        if (audio.context.state != "running" && !document.hidden) {
            audio.context.resume();
        }
        if (!audio.unlocked) {
            audio.unlocked = true;
            audio.flush();
        }
    };
    [ "touchend", "mousedown", "keydown", "pointerup" ].forEach(
        function(name) { window.addEventListener(name, unlock, true); });
    document.addEventListener(
        "visibilitychange", function() {
            if (document.hidden) {
                audio.context.suspend();
            } else if (audio.unlocked) {
                // Before the first gesture the browser would not let the context run, so coming
                // back to the page resumes it only once unlocked.
                audio.context.resume();
            }
        });
    Module.pimoAudio = audio;
    return 1;
});

// The decoder takes over the ArrayBuffer it is given, and the bytes read may be a view of a larger
// one, so exactly the file's range is copied out first. Both strings are converted before decoding
// starts, since the callbacks run after the caller's pointers may be gone.
EM_JS(void, pimo_audio_load, (const char* name, const char* file), {
    var audio = Module.pimoAudio;
    var clip = UTF8ToString(name);
    var path = UTF8ToString(file);
    var bytes;
    try {
        bytes = FS.readFile(path);
    } catch (e) {
        console.warn("[Sound] the clip " + clip + " has no file at " + path + "; it plays silent");
        return;
    }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    ++audio.decoding;
    audio.context.decodeAudioData(
        copy,
        function(buffer) {
            // Lowered in the failure callback too, so a clip that cannot be decoded does not keep
            // Decoding() true.
            --audio.decoding;
            audio.buffers[clip] = buffer;
            audio.flush();
        },
        function() {
            --audio.decoding;
            console.warn("[Sound] this browser cannot decode " + path + "; the clip " + clip +
                         " plays silent");
        });
});

EM_JS(int, pimo_audio_decoding, (), { return Module.pimoAudio.decoding; });

// A voice that is neither ready nor looping gets no entry in the table, so a later stop or volume
// change with its id does nothing.
EM_JS(void, pimo_audio_play, (int id, const char* name, float volume, float pitch, int loop, float fade), {
    var audio = Module.pimoAudio;
    var voice =
        {id : id, name : UTF8ToString(name), volume : volume, pitch : pitch, loop : loop != 0, fade : fade};
    if (audio.ready(voice)) {
        audio.voices[id] = voice;
        audio.start(voice);
    } else if (voice.loop) {
        audio.voices[id] = voice;  // music waits for the first gesture, or for its clip
        audio.waiting.push(voice);
    }
});

// The entry goes first, even when a fade follows: a volume change during the fade-out then finds
// no voice and cannot cancel the ramp to silence.
EM_JS(void, pimo_audio_stop, (int id, float fade), {
    var audio = Module.pimoAudio;
    var voice = audio.voices[id];
    if (!voice) {
        return;
    }
    delete audio.voices[id];
    if (!voice.source) {
        return;  // still waiting: it never starts
    }
    var now = audio.context.currentTime;
    if (fade > 0) {
        // Drops what is left of a fade-in, then pins the present gain so that the ramp down starts
        // from there. A voice caught at 0.4 and faded over 2 seconds is at 0.2 after one.
        voice.gain.gain.cancelScheduledValues(now);
        voice.gain.gain.setValueAtTime(voice.gain.gain.value, now);
        voice.gain.gain.linearRampToValueAtTime(0, now + fade);
        voice.source.stop(now + fade);
    } else {
        voice.source.stop();
    }
});

// A waiting voice has no gain node yet, so only its stored volume changes and its start uses that.
// On a sounding voice the new volume applies at once and ends any fade-in under way.
EM_JS(void, pimo_audio_volume, (int id, float volume), {
    var voice = Module.pimoAudio.voices[id];
    if (!voice) {
        return;
    }
    voice.volume = volume;
    if (voice.gain) {
        var now = Module.pimoAudio.context.currentTime;
        voice.gain.gain.cancelScheduledValues(now);
        voice.gain.gain.setValueAtTime(volume, now);
    }
});

EM_JS(void, pimo_audio_master, (float volume), {
    var audio = Module.pimoAudio;
    if (!audio) {
        return;
    }
    var now = audio.context.currentTime;
    audio.master.gain.cancelScheduledValues(now);
    audio.master.gain.setValueAtTime(volume, now);
});

// clang-format on

}  // namespace

bool WebAudio::Open(std::string& error) {
    if (pimo_audio_open() == 0) {
        error = "this browser gives no Web Audio; the game runs silent";
        return false;
    }
    return true;
}

void WebAudio::LoadClip(const std::string& name, const std::string& file) {
    pimo_audio_load(name.c_str(), file.c_str());
}

bool WebAudio::Decoding() const {
    return pimo_audio_decoding() != 0;
}

VoiceId WebAudio::Play(const SoundClip& clip, const VoiceSettings& settings) {
    // Incremented before use, so the first id is 1 and 0 can stand for no voice, which Stop and
    // SetVolume ignore. The id is returned even when the page drops the voice.
    const VoiceId voice = ++next_;
    pimo_audio_play(static_cast<int>(voice), clip.name.c_str(), settings.volume, settings.pitch,
                    settings.loop ? 1 : 0, settings.fadeInSeconds);
    return voice;
}

void WebAudio::Stop(VoiceId voice, float fadeOutSeconds) {
    if (voice != 0) {
        pimo_audio_stop(static_cast<int>(voice), fadeOutSeconds);
    }
}

void WebAudio::SetVolume(VoiceId voice, float volume) {
    if (voice != 0) {
        pimo_audio_volume(static_cast<int>(voice), volume);
    }
}

void WebAudio::SetMasterVolume(float volume) {
    // The comparisons are ordered so that NaN fails the first one and gives 0; 1.5 gives 1 and
    // -0.2 gives 0.
    pimo_audio_master(volume > 0.0f ? (volume < 1.0f ? volume : 1.0f) : 0.0f);
}

}  // namespace platform
