// Copies a field's three channels to the target unchanged.
// `screen`, the picture's and the fields' size in pixels, comes from gl/prelude.frag.
uniform sampler2D Color;

void main()
{
    gl_FragColor = vec4(texture2D(Color, gl_FragCoord.xy / screen).xyz, 1.0);
}
