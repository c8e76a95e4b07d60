// Turns heat into upward force and dye into weight: vertical velocity grows by 4 per unit of heat
// and shrinks by 0.005 per unit of ink, but only where there is heat at all. The heat itself is
// not carried on.
// `screen`, the picture's and the fields' size in pixels, comes from gl/prelude.frag.
uniform sampler2D Data;
uniform sampler2D Color;

void main()
{
    vec2 p = gl_FragCoord.xy / screen;
    vec3 d = texture2D(Data, p).xyz;
    vec3 c = texture2D(Color, p).xyz;
    float theInk = c.x + c.y + c.z;

    vec2 velocity = d.xy;
    if (d.z != 0.0)
        velocity.y += 4.0 * d.z - 0.005 * theInk;
    gl_FragColor = vec4(velocity, 0.0, 1.0);
}
