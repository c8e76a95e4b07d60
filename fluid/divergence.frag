// Divergence of the buoyant velocity from the four direct neighbours. A neighbour in the
// outermost ring, outside the window or inside an obstacle is a wall: its velocity counts at
// 0.99, not 0.
// `screen`, the picture's and the fields' size in pixels, comes from gl/prelude.frag.
uniform sampler2D Velocity;
uniform sampler2D Obstacles;

vec2 velocity_at(vec2 q)
{
    return texture2D(Velocity, q / screen).xy;
}

bool blocked(vec2 q)
{
    return texture2D(Obstacles, q / screen).x > 0.0;
}

void main()
{
    vec2 p = gl_FragCoord.xy;
    vec2 vN = velocity_at(p + vec2(0.0, 1.0));
    vec2 vS = velocity_at(p - vec2(0.0, 1.0));
    vec2 vE = velocity_at(p + vec2(1.0, 0.0));
    vec2 vW = velocity_at(p - vec2(1.0, 0.0));

    if (p.y + 1.0 > screen.y - 1.0 || blocked(p + vec2(0.0, 1.0)))
        vN *= 0.99;
    if (p.y - 1.0 < 1.0 || blocked(p - vec2(0.0, 1.0)))
        vS *= 0.99;
    if (p.x + 1.0 > screen.x - 1.0 || blocked(p + vec2(1.0, 0.0)))
        vE *= 0.99;
    if (p.x - 1.0 < 1.0 || blocked(p - vec2(1.0, 0.0)))
        vW *= 0.99;

    float divergence = (vE.x - vW.x + vN.y - vS.y) * (0.5 / 1.25);
    gl_FragColor = vec4(clamp(divergence, -10000.0, 10000.0), 0.0, 0.0, 1.0);
}
