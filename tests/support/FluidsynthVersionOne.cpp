// Stands in for a synthesizer library of the wrong major version: the program must refuse it
// as it refuses a missing library.
extern "C" {

void* new_fluid_synth(void*)
{
  return nullptr;
}

void fluid_version(int* major, int* minor, int* micro)
{
  *major = 1;
  *minor = 1;
  *micro = 11;
}
}
