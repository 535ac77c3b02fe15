"""Benchmarks and measurements; their scripts run as modules from the
checkout's top (python3 -m bench.performance ...)."""
