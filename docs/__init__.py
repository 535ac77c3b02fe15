"""Screenshots of the program, for the README; run as modules from the
checkout's top (python3 -m docs.screenshot ...)."""
