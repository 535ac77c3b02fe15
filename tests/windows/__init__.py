"""Windows under Wine: prefixes, the driver and its probe, and the suites."""
