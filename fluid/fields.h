// The fluid's GPU state: nine 1920x1080 textures that hold its fields and the one framebuffer
// every fluid pass renders through. createFields() makes them once, every texel zero;
// bakeObstacles() draws the lettering into the obstacle field once. Nothing is resized, rebaked
// or deleted. Main thread only, with the GL context current and the GL loader run.
#pragma once

#include "driver/gl.h"

namespace fluid {

constexpr int kFieldWidthPixels = 1920;
constexpr int kFieldHeightPixels = 1080;

// How one field's textures are defined: the storage asked for and the layout of the (zero) data
// handed to the upload.
struct FieldFormat {
    GLint internalFormat;
    GLenum uploadFormat;
    GLenum uploadType;
};

constexpr FieldFormat kVelocityFormat{GL_RGB16F, GL_BGR, GL_FLOAT};
constexpr FieldFormat kDyeFormat{GL_RGB16F, GL_BGR, GL_FLOAT};
constexpr FieldFormat kBuoyantVelocityFormat{GL_RG16F, GL_BGRA, GL_FLOAT};
constexpr FieldFormat kPressureFormat{GL_R16F, GL_BGRA, GL_FLOAT};
constexpr FieldFormat kDivergenceFormat{GL_R16F, GL_BGRA, GL_FLOAT};
constexpr FieldFormat kObstacleFormat{GL_RGB8, GL_BGRA, GL_BYTE};

// Texture names. Texel (i, j) belongs to window pixel (i, j) from the bottom-left corner.
// The pairs are ping-ponged by the step; the single fields are scratch or read-only.
struct Fields {
    unsigned fluidFramebuffer;
    unsigned velocityField[2]; // red, green: velocity; blue: heat
    unsigned dyeField[2];
    unsigned buoyantVelocityField; // velocity after buoyancy, no heat
    unsigned pressureField[2];
    unsigned divergenceField;
    unsigned obstacleField; // the lettering picture; red above 0 is solid
};

// The fields, valid after createFields().
const Fields& fields();

// Creates the framebuffer and the nine textures, every texel zero. Stops the process when the
// context offers no framebuffer objects.
void createFields();

// (Re)defines level 0 of `texture` as a zero 1920x1080 field of `format`: clamped at the edges,
// filtered bilinearly, so that lookups between texel centres interpolate.
void defineField(unsigned texture, const FieldFormat& format);

// Draws the lettering program into the obstacle field. Leaves the lettering program current and
// the window's framebuffer bound.
void bakeObstacles();

} // namespace fluid
