// Subtracts the pressure gradient from the buoyant velocity. No wall rule here: at the window's
// edge the outer neighbour is the edge texel itself, and obstacles are not read.
// `screen`, the picture's and the fields' size in pixels, comes from gl/prelude.frag.
uniform sampler2D Velocity;
uniform sampler2D Pressure;

float pressure_at(vec2 q)
{
    return texture2D(Pressure, q / screen).x;
}

void main()
{
    vec2 p = gl_FragCoord.xy;
    float pN = pressure_at(p + vec2(0.0, 1.0));
    float pS = pressure_at(p - vec2(0.0, 1.0));
    float pE = pressure_at(p + vec2(1.0, 0.0));
    float pW = pressure_at(p - vec2(1.0, 0.0));

    vec2 grad = vec2(pE - pW, pN - pS) * (1.0 / 1.25);
    vec2 velocity = texture2D(Velocity, p / screen).xy - grad;
    gl_FragColor = vec4(clamp(velocity, -10000.0, 10000.0), 0.0, 1.0);
}
