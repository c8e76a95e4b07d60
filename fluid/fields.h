// Making the fluid's GPU state: the nine 1920x1080 field textures and the framebuffer every fluid
// pass renders through, every texel zero, and the one-time bake of the lettering into the
// obstacle field. Nothing is resized, rebaked or deleted. Main thread only, with the GL context
// current and gl::load() run.
#pragma once

#include "fluid/fluid.h"
#include "gl/gl.h"

namespace fluid {

// How one field's textures are defined: the storage asked for and the layout of the (zero) data
// handed to the upload.
struct FieldFormat {
    GLint internalFormat;
    GLenum uploadFormat;
    GLenum uploadType;
};

#if TARVAXEN_GLES
// GL ES renders into no three-channel half floats, so the velocity and dye fields take four,
// the fourth never read; its uploads name each layout exactly, as ES requires.
constexpr FieldFormat kVelocityFormat{GL_RGBA16F, GL_RGBA, GL_FLOAT};
constexpr FieldFormat kDyeFormat{GL_RGBA16F, GL_RGBA, GL_FLOAT};
constexpr FieldFormat kBuoyantVelocityFormat{GL_RG16F, GL_RG, GL_FLOAT};
constexpr FieldFormat kPressureFormat{GL_R16F, GL_RED, GL_FLOAT};
constexpr FieldFormat kDivergenceFormat{GL_R16F, GL_RED, GL_FLOAT};
constexpr FieldFormat kObstacleFormat{GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE};
#else
constexpr FieldFormat kVelocityFormat{GL_RGB16F, GL_BGR, GL_FLOAT};
constexpr FieldFormat kDyeFormat{GL_RGB16F, GL_BGR, GL_FLOAT};
constexpr FieldFormat kBuoyantVelocityFormat{GL_RG16F, GL_BGRA, GL_FLOAT};
constexpr FieldFormat kPressureFormat{GL_R16F, GL_BGRA, GL_FLOAT};
constexpr FieldFormat kDivergenceFormat{GL_R16F, GL_BGRA, GL_FLOAT};
constexpr FieldFormat kObstacleFormat{GL_RGB8, GL_BGRA, GL_BYTE};
#endif

// Names the framebuffer and the nine textures and defines every field zero. Texture unit 0
// must be active.
void createFields(State& state);

// (Re)defines level 0 of `texture` as a zero 1920x1080 field of `format`: clamped at the edges,
// filtered bilinearly, so that lookups between texel centres interpolate.
void defineField(unsigned texture, const FieldFormat& format);

// Defines every field but the obstacle field zero again, in creation order.
void zeroFloatFields();

// Stops the process through platform::fatal, naming the field and the status, unless `status`
// says the fluid framebuffer can render into `field`.
void requireComplete(unsigned status, const char* field);

// Binds the fluid framebuffer, attaches each field in turn and requires it complete: a GL that
// cannot render into a float field would otherwise draw garbage.
void checkFieldsRenderable();

// Draws the lettering program into the obstacle field. Leaves the lettering program current and
// the window's framebuffer bound.
void bakeObstacles();

} // namespace fluid
