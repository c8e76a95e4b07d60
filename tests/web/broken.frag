// A fragment shader that cannot build: it reads a name nothing declares.
void main() {
    gl_FragColor = vec4(tarvaxen_undeclared);
}
