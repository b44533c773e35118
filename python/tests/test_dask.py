"""A list too large for one machine, as Dask checks it: a CSV read in partitions, each checked
by check_many on a worker process of a cluster of its own, the Results sent back pickled."""

import random

import pytest

import dorvak

dd = pytest.importorskip("dask.dataframe")
distributed = pytest.importorskip("distributed")


def check_partition(frame):
    return frame.assign(result=dorvak.check_many(frame["IBAN"]))


def test_a_csv_checked_on_two_worker_processes(tmp_path):
    examples = [country.example for country in dorvak.countries()]
    wrong = ["FR7730004000011234567890173", "FR7630004000011234567890174", "", "BNPAFRPP"]
    rows = random.Random(47).choices(examples + wrong, k=200_000)
    path = tmp_path / "ibans.csv"
    # An empty cell quoted, as a spreadsheet writes it: a blank line would be no row at all.
    path.write_text("IBAN\n" + "\n".join(row or '""' for row in rows) + "\n", encoding="utf-8")

    with distributed.LocalCluster(
        n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None
    ) as cluster, distributed.Client(cluster) as client:
        frame = dd.read_csv(str(path), dtype={"IBAN": "object"}, blocksize=1_000_000,
                            keep_default_na=False)
        assert frame.npartitions > 2
        meta = {"IBAN": "object", "result": "object"}
        checked = frame.map_partitions(check_partition, meta=meta).compute()
        assert len(client.scheduler_info()["workers"]) == 2

    assert checked["IBAN"].tolist() == rows
    assert checked["result"].tolist() == dorvak.check_many(rows)
    verdicts = {result.verdict for result in checked["result"]}
    assert verdicts == set(dorvak.Verdict)
