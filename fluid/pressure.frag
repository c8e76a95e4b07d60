// One Jacobi relaxation of the pressure against the divergence. A wall neighbour's pressure is
// averaged with the centre's. The first iteration of a step scales the pressure carried over
// from the last step by 0.85.
// `screen`, the picture's and the fields' size in pixels, comes from gl/prelude.frag.
uniform sampler2D Pressure;
uniform sampler2D Divergence;
uniform sampler2D Obstacles;
uniform int Pass;

float pressure_at(vec2 q)
{
    return texture2D(Pressure, q / screen).x;
}

bool blocked(vec2 q)
{
    return texture2D(Obstacles, q / screen).x > 0.0;
}

void main()
{
    vec2 p = gl_FragCoord.xy;
    float theFactor = Pass == 0 ? 0.85 : 1.0;

    float pN = pressure_at(p + vec2(0.0, 1.0));
    float pS = pressure_at(p - vec2(0.0, 1.0));
    float pE = pressure_at(p + vec2(1.0, 0.0));
    float pW = pressure_at(p - vec2(1.0, 0.0));
    float pC = pressure_at(p);

    if (p.y + 1.0 > screen.y - 1.0 || blocked(p + vec2(0.0, 1.0)))
        pN = (pN + pC) / 2.0;
    if (p.y - 1.0 < 1.0 || blocked(p - vec2(0.0, 1.0)))
        pS = (pS + pC) / 2.0;
    if (p.x + 1.0 > screen.x - 1.0 || blocked(p + vec2(1.0, 0.0)))
        pE = (pE + pC) / 2.0;
    if (p.x - 1.0 < 1.0 || blocked(p - vec2(1.0, 0.0)))
        pW = (pW + pC) / 2.0;

    float bC = texture2D(Divergence, p / screen).x;
    float Alpha = -1.25 * 1.25;

    float pressure = (theFactor * (pW + pE + pS + pN) + Alpha * bC) * 0.25;
    gl_FragColor = vec4(clamp(pressure, -10000.0, 10000.0), 0.0, 0.0, 1.0);
}
