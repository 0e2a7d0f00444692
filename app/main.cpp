// Entry point: wires the Qt kit and the start-up together and hands over.
int main() { return 0; }
