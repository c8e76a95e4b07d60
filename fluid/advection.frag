// Moves one field along last step's flow and lets it decay, then holds the solid border, applies
// the obstacle rule at the traced source, drives the swinging emitter discs and holds the bottom
// band. Pass 0 advects velocity (red, green) with heat (blue); Pass 1 advects the dye.
// gl_Color.x is the step's frame counter over 65535.
// `screen`, the picture's and the fields' size in pixels, comes from gl/prelude.frag.
uniform sampler2D Velocities;
uniform sampler2D Data;
uniform sampler2D Obstacles;
uniform int Pass;

// Hash of one number into [0, 1).
float rn(float a)
{
    return fract(a * 79.82 * sin(a * 80.492996));
}

vec2 velocity_at(vec2 q)
{
    return texture2D(Velocities, q / screen).xy;
}

void main()
{
    vec2 p = gl_FragCoord.xy;
    float v = gl_Color.x;
    float b = texture2D(Obstacles, p / screen).x;

    // Left, right and bottom edges are solid; the top row stays open. Only red bytes 2, 5, 8, ...
    // give the border heat.
    if (p.x < 1.0 || p.x > screen.x - 1.0 || p.y < 1.0) {
        vec3 solid = vec3(0.0);
        if (Pass == 0 && mod(255.0 * b, 3.0) > 1.9)
            solid.z = -0.01 + 0.02 * rn(b);
        gl_FragColor = vec4(solid, 1.0);
        return;
    }

    // Back trace with three lookups: a forward correction of the first backward guess, and the
    // source taken with the velocity half way along it.
    vec2 u1 = velocity_at(p);
    vec2 u2 = velocity_at(p - 4.0 * u1);
    vec2 f = p + 4.0 * u2;
    vec2 u3 = velocity_at(p - (f - p) / 2.0);
    vec2 q = p - 4.0 * u3;

    vec3 result;
    if (Pass == 1)
        result = 0.997 * texture2D(Data, q / screen).xyz;
    else
        result = 0.9902 * texture2D(Data, q / screen).xyz;

    // A source inside an obstacle gives nothing to carry: keep the pixel's own value instead,
    // dye drifting towards white, velocity and heat nearly stopped.
    if (texture2D(Obstacles, q / screen).x > 0.0) {
        vec3 own = texture2D(Data, p / screen).xyz;
        if (Pass == 1)
            result = 0.024 + 0.976 * own;
        else
            result = 0.076 * own;
    }

    // The emitter row: one disc of radius 15 per 150-pixel cell, swinging together.
    float w = mod(p.x + 50.0, 150.0) - 50.0;
    float s = 80.0 * sin(1000.0 * v);
    bool in_disc = sqrt((w + s) * (w + s) + (p.y - 30.0) * (p.y - 30.0)) < 15.0;
    if (v > 0.0035 && in_disc) {
        if (Pass == 0)
            result.z += 0.006;
        else
            result += 0.3732;
    }

    // The bottom band comes last, so it overrides the discs where they overlap.
    if (p.y < 20.0) {
        if (Pass == 0)
            result.z = 0.00999;
        else if (mod(1000.0 * v + 500.0, 2.0) > 0.25)
            result = vec3(0.0);
        else
            result = 0.7 + 0.5 * sin(1000.0 * v * vec3(1.6, 1.0, 0.7));
    }

    gl_FragColor = vec4(result, 1.0);
}
