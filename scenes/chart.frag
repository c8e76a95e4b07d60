// The greets chart: two axes with arrow heads growing out of the chart's lower left corner and
// five discs that pop in one after another with a bouncing radius, while the vertical scale
// grows in steps and pushes the first four discs down onto the horizontal axis.
// Reads the scene-local time from gl_Color.x (T/65535) and the pixel position; writes every
// pixel's colour, no alpha. Shapes are signed distances in chart units, anti-aliased over 0.01.

vec3 color;

// Turns s clockwise by a.
vec2 rot(vec2 s, float a)
{
    return vec2(cos(a) * s.x + sin(a) * s.y, -sin(a) * s.x + cos(a) * s.y);
}

// A bar of half-sizes b that starts at the local origin; the outside distance is the larger of
// the two axis distances so the corners stay square in the fringe.
float sdBox(vec2 p, vec2 b)
{
    vec2 m = p - (b - min(b.x, b.y));
    return max(abs(m.x) - b.x, abs(m.y) - b.y);
}

float SDF(vec2 p)
{
    float v = gl_Color.x;
    vec2 q = p + vec2(1.91, 0.8);

    float Scalefactor = (1.0 + 2.0 * smoothstep(0.0, 0.008, v + 0.01 - 0.052))
                      * (1.0 + 2.0 * smoothstep(0.0, 0.008, v + 0.01 - 0.067))
                      * (1.0 + 2.0 * smoothstep(0.0, 0.008, v + 0.01 - 0.082))
                      * (1.0 + 500.0 * smoothstep(0.0, 0.008, v - 0.097));

    float grow = smoothstep(-0.01, 0.03, v);
    float XLen = 1.97 * grow;
    float AxisX = sdBox(q, vec2(XLen, 0.03));
    vec2 r = q - vec2(2.0 * XLen, 0.0);
    r = rot(r, -2.37);
    AxisX = min(AxisX, sdBox(r, vec2(0.11, 0.03)));
    r = rot(r, 4.74);
    AxisX = min(AxisX, sdBox(r, vec2(0.11, 0.03)));

    float d = 99.0;
    // Later discs paint over earlier ones wherever they are within 0.1 of both.
    float threshold[5];
    vec2 centre[5];
    vec3 discColor[5];
    threshold[0] = 0.025; centre[0] = vec2(3.31, 0.44 / Scalefactor); discColor[0] = vec3(0.2, 0.2, 1.0);
    threshold[1] = 0.052; centre[1] = vec2(2.24, 2.0 / Scalefactor);  discColor[1] = vec3(1.0, 0.2, 0.2);
    threshold[2] = 0.067; centre[2] = vec2(1.65, 10.03 / Scalefactor); discColor[2] = vec3(0.2, 1.0, 0.2);
    threshold[3] = 0.082; centre[3] = vec2(0.8, 30.0 / Scalefactor);  discColor[3] = vec3(0.8, 0.8, 0.2);
    threshold[4] = 0.097; centre[4] = vec2(0.02, 1.82);                discColor[4] = vec3(0.2, 0.8, 0.8);
    for (int i = 0; i < 5; i++) {
        if (v > threshold[i]) {
            float v2 = (v - threshold[i]) * 300.0;
            float rad = 0.1 - 0.1 * v2 * exp(1.0 - v2) * sin(3.0 * v2);
            float dd = length(q - centre[i]) - rad;
            d = min(d, dd);
            if (dd < 0.1)
                color = discColor[i];
        }
    }

    float YLen = 0.7 * grow;
    float AxisY = sdBox(q, vec2(0.03, YLen));
    r = q - vec2(0.0, 2.0 * YLen);
    r = rot(r, -2.37);
    AxisY = min(AxisY, sdBox(r, vec2(0.03, 0.11)));
    r = rot(r, 4.74);
    AxisY = min(AxisY, sdBox(r, vec2(0.03, 0.11)));

    // The floor keeps the axes grey (0.784 of white) while the discs reach full colour.
    float da = max(0.003, min(AxisX, AxisY));
    if (da < d)
        color = vec3(1.0, 1.0, 1.0);
    d = min(d, da);
    return d;
}

void main()
{
    color = vec3(1.0, 1.0, 1.0);
    vec2 p = 1.83 * (gl_FragCoord.xy / 600.0 - vec2(1.5, 0.9));
    float i = smoothstep(0.01, 0.0, SDF(p));
    gl_FragColor.xyz = i * color;
}
