/*
 * Counts GL draws, clears and texture copies by swapping libepoxy's function pointers for wrappers
 * that add one and pass the call on. The constructor puts the wrappers in and the destructor puts
 * the old pointers back, so calls count only while a GlCallCount lives.
 */
#include "tests/window/gl_call_count.h"

#include <epoxy/gl.h>

namespace platform::testing {

namespace {

struct Counted {
    int draws = 0;
    int clears = 0;
    int copies = 0;
    decltype(epoxy_glDrawElements) drawElements = nullptr;
    decltype(epoxy_glClear) clear = nullptr;
    decltype(epoxy_glCopyTexSubImage2D) copyTexSubImage2D = nullptr;
};

// A global, because a GL call has no argument through which a wrapper could reach its GlCallCount.
Counted counted;

void CountedDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    ++counted.draws;
    counted.drawElements(mode, count, type, indices);
}

void CountedClear(GLbitfield mask) {
    ++counted.clears;
    counted.clear(mask);
}

void CountedCopy(GLenum target, GLint level, GLint xOffset, GLint yOffset, GLint x, GLint y, GLsizei width,
                 GLsizei height) {
    ++counted.copies;
    counted.copyTexSubImage2D(target, level, xOffset, yOffset, x, y, width, height);
}

}  // namespace

// Only one may live at a time: a second would save the wrappers as the originals, and they would
// call themselves without end.
GlCallCount::GlCallCount() {
    counted = {};
    counted.drawElements = epoxy_glDrawElements;
    counted.clear = epoxy_glClear;
    counted.copyTexSubImage2D = epoxy_glCopyTexSubImage2D;
    epoxy_glDrawElements = CountedDrawElements;
    epoxy_glClear = CountedClear;
    epoxy_glCopyTexSubImage2D = CountedCopy;
}

GlCallCount::~GlCallCount() {
    epoxy_glDrawElements = counted.drawElements;
    epoxy_glClear = counted.clear;
    epoxy_glCopyTexSubImage2D = counted.copyTexSubImage2D;
}

int GlCallCount::Draws() const {
    return counted.draws;
}
int GlCallCount::Clears() const {
    return counted.clears;
}
int GlCallCount::Copies() const {
    return counted.copies;
}
void GlCallCount::Reset() {
    // The saved pointers stay, as the wrappers still call through them.
    counted.draws = counted.clears = counted.copies = 0;
}

}  // namespace platform::testing
